'use strict';
// The page around the show: loads the data files, starts the module on the
// first click or key, hands it keys, paints its frames, and at the end shows
// the text screen the show ends on, then the closing text as the page's own
// text. Nothing is fetched from outside this folder.

(function () {
  // FINALE.FNT and TITLES.TXT are optional: without them the closing text
  // is drawn with the ROM font and the show keeps its own titles.
  const kDataFiles = ['TREEPIC.IMG', 'EARTH3.IMG', 'medieval.fnt',
                      'LETTER.TXT', 'FINALE.TXT', 'FINALE.FNT', 'TITLES.TXT'];
  const kMaxFileBytes = 16 << 20;
  // A second click within this long makes a double click, not two taps.
  const kTapDelayMs = 250;
  // Keys the show has not taken yet; more are dropped, as a full BIOS buffer
  // drops them.
  const kMaxQueuedKeys = 64;
  // The show's own titles, read out when they appear: the banner's and the
  // closing greeting's, each replaced by its line of TITLES.TXT.
  const kShowTitles = ['Christmas Greetz!', 'Merry Christmas!'];
  const kTitleScenes = ['banner', 'greeting'];
  // Code page 437 from 0x80 on, for the titles as text.
  const kCp437High =
      'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
      '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
  // How long the text screen stays before the page's closing text, unless a
  // key or a tap ends it first.
  const kTextScreenMs = 5000;
  // Fullscreen is the picture alone once the viewer leaves it be this long.
  const kIdleMs = 2000;
  // The text screen's least width on the page (CSS px): 25 rows of 12 px;
  // nor is it ever shrunk below its 720 pixels across.
  const kMinTextWidth = 400;

  // A page file made by yule-render carries the module and the show's files
  // itself, and fetches nothing.
  const embedded = window.yuleEmbedded || null;
  const params = new URLSearchParams(location.search);
  const stepped = params.has('test');
  const $ = id => document.getElementById(id);
  // The page's own words in the languages a letter may be in; the
  // buttons' symbols (yule.css) say the same without a word. A pair is a
  // button's text and what a screen reader says of it.
  const kWords = {
    en: {about: 'A Christmas greeting in the style of the VGA demos of the 1990s: about two minutes, with a letter to page through.',
         loading: 'Loading…', start: 'Click, tap or press a key to start.',
         pageUp: ['PgUp', 'PgUp: the letter\'s page before'],
         pageDown: ['PgDn', 'PgDn: the letter\'s next page'],
         goOn: ['Go on', 'Go on: leave the letter, the show goes on'],
         end: ['End', 'End the show, through its closing text'],
         pause: 'Pause', fullscreen: 'Fullscreen', again: 'Play again',
         show: 'The show', screen: 'The Christmas greeting show'},
    de: {about: 'Ein Weihnachtsgruß im Stil der VGA-Demos der 1990er: etwa zwei Minuten, mit einem Brief zum Blättern.',
         loading: 'Wird geladen…', start: 'Klicken, tippen oder eine Taste drücken zum Start.',
         pageUp: ['Seite zurück', 'Brief: Seite zurück'], pageDown: ['Seite vor', 'Brief: Seite vor'],
         goOn: ['Weiter', 'Weiter: den Brief verlassen, die Show geht weiter'],
         end: ['Ende', 'Ende der Show, mit ihrem Schlusstext'],
         pause: 'Pause', fullscreen: 'Vollbild', again: 'Noch einmal',
         show: 'Die Show', screen: 'Die Show mit dem Weihnachtsgruß'},
    fr: {about: 'Une carte de Noël dans le style des démos VGA des années 1990 : environ deux minutes, avec une lettre à feuilleter.',
         loading: 'Chargement…', start: 'Cliquez, touchez ou appuyez sur une touche pour commencer.',
         pageUp: ['Page précédente', 'Lettre : page précédente'], pageDown: ['Page suivante', 'Lettre : page suivante'],
         goOn: ['Continuer', 'Continuer : quitter la lettre, le spectacle continue'],
         end: ['Fin', 'Fin du spectacle, par son texte de clôture'],
         pause: 'Pause', fullscreen: 'Plein écran', again: 'Rejouer',
         show: 'Le spectacle', screen: 'Le spectacle de vœux de Noël'},
    es: {about: 'Una felicitación navideña al estilo de las demos VGA de los años 90: unos dos minutos, con una carta para hojear.',
         loading: 'Cargando…', start: 'Haz clic, toca o pulsa una tecla para empezar.',
         pageUp: ['Página anterior', 'Carta: página anterior'], pageDown: ['Página siguiente', 'Carta: página siguiente'],
         goOn: ['Seguir', 'Seguir: dejar la carta, el espectáculo sigue'],
         end: ['Fin', 'Fin del espectáculo, con su texto final'],
         pause: 'Pausa', fullscreen: 'Pantalla completa', again: 'Ver otra vez',
         show: 'El espectáculo', screen: 'El espectáculo de felicitación navideña'},
    it: {about: 'Un biglietto di auguri di Natale nello stile delle demo VGA degli anni \'90: circa due minuti, con una lettera da sfogliare.',
         loading: 'Caricamento…', start: 'Fai clic, tocca o premi un tasto per iniziare.',
         pageUp: ['Pagina precedente', 'Lettera: pagina precedente'], pageDown: ['Pagina successiva', 'Lettera: pagina successiva'],
         goOn: ['Avanti', 'Avanti: lascia la lettera, lo spettacolo continua'],
         end: ['Fine', 'Fine dello spettacolo, con il testo finale'],
         pause: 'Pausa', fullscreen: 'Schermo intero', again: 'Rivedi',
         show: 'Lo spettacolo', screen: 'Lo spettacolo di auguri di Natale'},
    nl: {about: 'Een kerstgroet in de stijl van de VGA-demo\'s uit de jaren 90: ongeveer twee minuten, met een brief om door te bladeren.',
         loading: 'Laden…', start: 'Klik, tik of druk op een toets om te beginnen.',
         pageUp: ['Vorige pagina', 'Brief: vorige pagina'], pageDown: ['Volgende pagina', 'Brief: volgende pagina'],
         goOn: ['Verder', 'Verder: de brief verlaten, de show gaat door'],
         end: ['Einde', 'Einde van de show, met de slottekst'],
         pause: 'Pauze', fullscreen: 'Volledig scherm', again: 'Opnieuw',
         show: 'De show', screen: 'De show met de kerstgroet'},
    pl: {about: 'Kartka świąteczna w stylu dem VGA z lat 90.: około dwóch minut, z listem do przewracania.',
         loading: 'Wczytywanie…', start: 'Kliknij, dotknij lub naciśnij klawisz, aby zacząć.',
         pageUp: ['Poprzednia strona', 'List: poprzednia strona'], pageDown: ['Następna strona', 'List: następna strona'],
         goOn: ['Dalej', 'Dalej: zamknij list, pokaz trwa'],
         end: ['Koniec', 'Koniec pokazu, z tekstem końcowym'],
         pause: 'Pauza', fullscreen: 'Pełny ekran', again: 'Jeszcze raz',
         show: 'Pokaz', screen: 'Pokaz z życzeniami świątecznymi'},
    cs: {about: 'Vánoční přání ve stylu VGA dem z 90. let: asi dvě minuty, s dopisem k listování.',
         loading: 'Načítání…', start: 'Klikněte, klepněte nebo stiskněte klávesu a začněte.',
         pageUp: ['Předchozí strana', 'Dopis: předchozí strana'], pageDown: ['Další strana', 'Dopis: další strana'],
         goOn: ['Dál', 'Dál: opustit dopis, představení pokračuje'],
         end: ['Konec', 'Konec představení, se závěrečným textem'],
         pause: 'Pauza', fullscreen: 'Celá obrazovka', again: 'Znovu',
         show: 'Představení', screen: 'Představení s vánočním přáním'},
    pt: {about: 'Um cartão de Natal no estilo das demos VGA dos anos 90: cerca de dois minutos, com uma carta para folhear.',
         loading: 'Carregando…', start: 'Clique, toque ou prima uma tecla para começar.',
         pageUp: ['Página anterior', 'Carta: página anterior'], pageDown: ['Página seguinte', 'Carta: página seguinte'],
         goOn: ['Continuar', 'Continuar: sair da carta, o espetáculo continua'],
         end: ['Fim', 'Fim do espetáculo, com o texto final'],
         pause: 'Pausa', fullscreen: 'Tela cheia', again: 'Ver de novo',
         show: 'O espetáculo', screen: 'O espetáculo de Natal'},
    sv: {about: 'En julhälsning i stil med 1990-talets VGA-demos: ungefär två minuter, med ett brev att bläddra i.',
         loading: 'Laddar…', start: 'Klicka, tryck eller tryck på en tangent för att börja.',
         pageUp: ['Föregående sida', 'Brev: föregående sida'], pageDown: ['Nästa sida', 'Brev: nästa sida'],
         goOn: ['Fortsätt', 'Fortsätt: lämna brevet, showen fortsätter'],
         end: ['Slut', 'Slut på showen, med dess sluttext'],
         pause: 'Paus', fullscreen: 'Helskärm', again: 'Spela igen',
         show: 'Showen', screen: 'Showen med julhälsningen'},
    ru: {about: 'Рождественское поздравление в стиле VGA-демо 1990-х: около двух минут, с письмом, которое можно листать.',
         loading: 'Загрузка…', start: 'Щёлкните, коснитесь или нажмите клавишу, чтобы начать.',
         pageUp: ['Назад', 'Письмо: назад'], pageDown: ['Вперёд', 'Письмо: вперёд'],
         goOn: ['Дальше', 'Дальше: закрыть письмо, показ продолжится'],
         end: ['Конец', 'Конец показа, с заключительным текстом'],
         pause: 'Пауза', fullscreen: 'Во весь экран', again: 'Ещё раз',
         show: 'Показ', screen: 'Рождественское поздравление'},
    el: {about: 'Μια χριστουγεννιάτικη ευχή στο στιλ των VGA demo της δεκαετίας του 1990: περίπου δύο λεπτά, με ένα γράμμα για ξεφύλλισμα.',
         loading: 'Φόρτωση…', start: 'Κάντε κλικ, αγγίξτε ή πατήστε ένα πλήκτρο για να αρχίσει.',
         pageUp: ['Προηγούμενη σελίδα', 'Γράμμα: προηγούμενη σελίδα'], pageDown: ['Επόμενη σελίδα', 'Γράμμα: επόμενη σελίδα'],
         goOn: ['Συνέχεια', 'Συνέχεια: κλείσιμο του γράμματος, η παράσταση συνεχίζεται'],
         end: ['Τέλος', 'Τέλος της παράστασης, με το τελικό κείμενο'],
         pause: 'Παύση', fullscreen: 'Πλήρης οθόνη', again: 'Ξανά',
         show: 'Η παράσταση', screen: 'Η χριστουγεννιάτικη ευχή'},
  };
  // The words of the page's language (<html lang>, its first subtag), else
  // English.
  const lang = document.documentElement.lang.toLowerCase();
  const words = kWords[lang] || kWords[lang.split('-')[0]] || kWords.en;

  // Every element with data-word in the page's language: its text, and the
  // name a screen reader says for it where the words give one.
  function translate() {
    for (const element of document.querySelectorAll('[data-word]')) {
      const word = words[element.dataset.word];
      if (Array.isArray(word)) {
        element.textContent = word[0];
        element.setAttribute('aria-label', word[1]);
      } else {
        element.textContent = word;
      }
    }
    $('controls').setAttribute('aria-label', words.show);
    $('screen').setAttribute('aria-label', words.screen);
  }
  const app = $('app');
  const canvas = $('screen');
  const context = canvas.getContext('2d', {alpha: false});
  // The show's 320x200 frame as it is; the screen shows it enlarged.
  const frameContext = $('frame').getContext('2d', {alpha: false});
  // The text screen, 720x400, as the show ended on it.
  const textCanvas = $('text-frame');
  const textContext = textCanvas.getContext('2d', {alpha: false});
  const textImage = textContext.createImageData(720, 400);
  // The picture enlarged by whole factors, before the screen's last blend.
  const blocks = $('blocks');
  const blockContext = blocks.getContext('2d', {alpha: false});
  const prompt = $('prompt');
  const notes = $('notes');

  const page = {
    state: 'loading',  // loading, ready, playing, text, ended, failed
    hasText: false,     // the show handed over its text screen
    textTimer: 0,
    moduleReady: false,
    dataReady: false,
    wantStart: false,
    files: new Map(),    // from the data folder
    dropped: new Map(),  // dropped onto the page; these win
    keys: [],
    keysWaitingAddress: 0,
    tapTimer: 0,
    presentPending: false,
    // The show's frame, 320x200 R, G, B, A bytes in the module's memory at
    // `frameAddress`; `frameImage` is a view of them, and `unpainted` the
    // rectangle of them the canvas does not have yet.
    frameAddress: 0,
    frameImage: null,
    unpainted: null,
    hiddenWakeUp: null,
    tapArmed: false,
    paused: false,
    idleTimer: 0,
    scenes: [],
    letterLines: [],  // the letter's page as last shown
    startedAt: 0,
    firstPaintAt: 0,
    paints: 0,
    lastWait: {emulatedNs: 0, realMs: 0},
    lastWake: {emulatedNs: 0, realMs: 0},
    exitCode: null,
  };

  // The test hook (only with ?test): the machine stops at each instant the
  // test names, and the canvas then shows the frame of that instant.
  const stepper = {
    wakeUp: null,
    resolve: null,
    wait(wakeUp) {
      this.wakeUp = wakeUp;
      this.settle();
    },
    settle() {
      if (!this.resolve) return;
      const resolve = this.resolve;
      this.resolve = null;
      resolve(status());
    },
    stepTo(ns) {
      return new Promise((resolve, reject) => {
        if (!this.wakeUp) {
          reject(new Error('the show is not waiting for a step'));
          return;
        }
        const wakeUp = this.wakeUp;
        this.wakeUp = null;
        this.resolve = resolve;
        wakeUp(ns);
      });
    },
  };

  // The state shows on the body, for the buttons that act only in some.
  function setState(state) {
    page.state = state;
    document.body.dataset.state = state;
  }

  // Out of sight while the show plays, and still read as the page's heading.
  function showCard(shown) {
    $('card').classList.toggle('spoken', !shown);
  }


  // The show's titles as they appear: from TITLES.TXT where it has a line.
  function titleOf(scene) {
    const index = kTitleScenes.indexOf(scene);
    if (index < 0) return '';
    const bytes = page.dropped.get('TITLES.TXT') || page.files.get('TITLES.TXT');
    const lines = bytes ? cp437Text(bytes).split('\x1a')[0].split(/\r?\n/) : [];
    return (lines[index] || '').trimEnd() || kShowTitles[index];
  }

  function cp437Text(bytes) {
    return Array.from(bytes, b => (b < 0x80 ? String.fromCharCode(b) :
                                              kCp437High[b - 0x80])).join('');
  }

  // What a screen reader is told of a new page of the letter: after a move by
  // one line, only the line that came in; else the whole page.
  function newLetterText(lines) {
    const now = lines.split('\n').slice(0, -1);
    const was = page.letterLines;
    page.letterLines = now;
    const same = (a, b) => a.length === b.length && a.every((l, i) => l === b[i]);
    if (was.length === now.length && now.length > 1) {
      if (same(now.slice(0, -1), was.slice(1))) return now[now.length - 1] + '\n';
      if (same(now.slice(1), was.slice(0, -1))) return now[0] + '\n';
    }
    return lines;
  }

  function status() {
    return {
      state: page.state,
      scene: document.body.dataset.scene || '',
      scenes: page.scenes.slice(),
      emulatedNs: page.lastWait.emulatedNs,
      realMs: page.lastWait.realMs - page.startedAt,
      // The clock against real time when it last woke from a sleep.
      wakeLagMs: page.lastWake.realMs - page.startedAt -
          page.lastWake.emulatedNs / 1e6,
      firstPaintMs: page.firstPaintAt ? page.firstPaintAt - page.startedAt : null,
      paints: page.paints,
      exitCode: page.exitCode,
    };
  }

  // What the module calls: plain data in and out, see web_front_end.cpp.
  const host = {
    attach(address) {
      page.keysWaitingAddress = address;
      flagKeys();
    },
    popKey() {
      return page.keys.shift() || null;
    },
    // The newest frame is at `address`, changed in [x0, x1) x [y0, y1)
    // since the last paint: on the canvas at once when stepped, else at the
    // next animation frame. The module leaves it be until it next waits.
    paint(address, x0, y0, x1, y1) {
      page.frameAddress = address;
      const was = page.unpainted;
      page.unpainted = !was ? {x0, y0, x1, y1} : {
        x0: Math.min(was.x0, x0), y0: Math.min(was.y0, y0),
        x1: Math.max(was.x1, x1), y1: Math.max(was.y1, y1),
      };
      if (stepped) {
        present();
      } else if (!page.presentPending) {
        page.presentPending = true;
        requestAnimationFrame(present);
      }
    },
    wait(wakeUp, emulatedNs, sleepMs) {
      page.lastWait = {emulatedNs, realMs: performance.now()};
      if (stepped) {
        stepper.wait(wakeUp);
      } else if (document.hidden || page.paused) {
        page.hiddenWakeUp = wakeUp;
      } else {
        setTimeout(() => {
          page.lastWake = {emulatedNs, realMs: performance.now()};
          wakeUp(0);
        }, sleepMs);
      }
    },
    // The letter's page as text, for the live region a screen reader reads.
    text(lines) {
      $('letter-text').textContent = newLetterText(lines);
    },
    // The text screen, 720x400 R, G, B, A bytes at `address`.
    textScreen(address) {
      textImage.data.set(new Uint8ClampedArray(Module.HEAPU8.buffer, address,
                                               textImage.data.length));
      textContext.putImageData(textImage, 0, 0);
      page.hasText = true;
    },
    scene(name, ns) {
      if (name !== 'letter') {
        $('letter-text').textContent = '';
        page.letterLines = [];
      }
      $('title-text').textContent = titleOf(name);
      document.body.dataset.scene = name;
      page.scenes.push({name, ns});
    },
    finished(code, text, errors) {
      // The frame's memory is freed when the show returns.
      putFrame();
      page.exitCode = code;
      document.body.dataset.scene = '';
      $('title-text').textContent = '';
      $('closing-text').textContent = text;
      setPaused(false);
      const error = $('error');
      error.textContent = errors.trim();
      error.hidden = error.textContent === '';
      if (page.hasText) {
        setState('text');
        fitScreen();
        drawScreen();
        page.textTimer = setTimeout(showClosing, kTextScreenMs);
      } else {
        showClosing();
      }
      stepper.settle();
    },
  };

  // After the text screen: the closing text as the page's own, selectable
  // and read out, and "play again".
  function showClosing() {
    clearTimeout(page.textTimer);
    setState('ended');
    fitScreen();
    $('stage').scrollTo(0, 0);
    $('closing').hidden = false;
    // From its top: the button is at the end of a long text.
    $('closing').scrollTop = 0;
    $('again').focus({preventScroll: true});
  }

  // What the screen canvas shows: the show's frame, or its text screen.
  function source() {
    return page.state === 'text' ?
        {canvas: textCanvas, width: 720, height: 400} :
        {canvas: $('frame'), width: 320, height: 200};
  }

  // The screen canvas is the 4:3 box in device pixels, drawn as the
  // window's sharp look draws: the frame enlarged by the smallest whole
  // factors that cover the box, each pixel a sharp block, then shrunk to it
  // by less than half with a linear blend, which mixes only the one pixel at
  // a block's edge. The text screen is never under 12 px a row nor shrunk:
  // on a narrow screen it is wider than the stage, which then pans.
  function fitScreen() {
    const {width, height} = source();
    const ratio = window.devicePixelRatio || 1;
    const stage = $('stage');
    let boxWidth = Math.min(stage.clientWidth, stage.clientHeight * 4 / 3);
    if (page.state === 'text') {
      boxWidth = Math.max(boxWidth, kMinTextWidth, 720 / ratio);
    }
    const across = Math.max(1, Math.floor(boxWidth * ratio));
    const down = Math.max(1, Math.floor(boxWidth * 3 / 4 * ratio));
    canvas.style.width = across / ratio + 'px';
    canvas.style.height = down / ratio + 'px';
    const blocksAcross = width * Math.ceil(across / width);
    const blocksDown = height * Math.ceil(down / height);
    if (canvas.width === across && canvas.height === down &&
        blocks.width === blocksAcross && blocks.height === blocksDown) {
      return;
    }
    canvas.width = across;
    canvas.height = down;
    blocks.width = blocksAcross;
    blocks.height = blocksDown;
    drawScreen();
  }

  function drawScreen() {
    blockContext.imageSmoothingEnabled = false;
    blockContext.drawImage(source().canvas, 0, 0, blocks.width, blocks.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';
    context.drawImage(blocks, 0, 0, canvas.width, canvas.height);
  }

  // A view of the frame in the module's memory, made anew when the memory
  // has grown (its old buffer is then empty) or the frame moved.
  function frameImage() {
    const image = page.frameImage;
    const buffer = Module.HEAPU8.buffer;
    if (image && image.data.buffer === buffer &&
        image.data.byteOffset === page.frameAddress) {
      return image;
    }
    page.frameImage = new ImageData(
        new Uint8ClampedArray(buffer, page.frameAddress, 320 * 200 * 4), 320);
    return page.frameImage;
  }

  // What changed of the frame, from the module's memory to the canvas.
  function putFrame() {
    const rect = page.unpainted;
    if (!rect) return;
    page.unpainted = null;
    frameContext.putImageData(frameImage(), 0, 0, rect.x0, rect.y0,
                              rect.x1 - rect.x0, rect.y1 - rect.y0);
  }

  function present() {
    page.presentPending = false;
    putFrame();
    if (page.state === 'text') return;
    drawScreen();
    if (!page.firstPaintAt) page.firstPaintAt = performance.now();
    ++page.paints;
  }

  function flagKeys() {
    if (page.keysWaitingAddress && page.keys.length) {
      Module.HEAPU32[page.keysWaitingAddress >> 2] = 1;
    }
  }

  function queueKey(key, code, modifiers) {
    if (page.state !== 'playing' || page.keys.length >= kMaxQueuedKeys) return;
    page.keys.push({key, code, modifiers});
    flagKeys();
  }

  function fail(message) {
    setState('failed');
    prompt.textContent = message;
    showCard(true);
  }

  // The data folder: data/ beside the page, or ?data=DIR/ on this server.
  function dataFolder() {
    const asked = params.get('data');
    const folder = new URL(asked === null ? 'data/' : asked, location.href);
    if (folder.origin !== location.origin) return null;
    if (!folder.pathname.endsWith('/')) folder.pathname += '/';
    folder.search = '';
    folder.hash = '';
    return folder;
  }

  // One data file from `folder`; null when it is not there or too large.
  async function fetchFile(folder, name) {
    try {
      const response = await fetch(new URL(name, folder));
      if (!response.ok) return null;
      const bytes = new Uint8Array(await response.arrayBuffer());
      return bytes.length <= kMaxFileBytes ? bytes : null;
    } catch (error) {
      return null;  // unreadable: missing to the show
    }
  }

  // The names a folder's listing links to (a server's own listing, or the
  // site's data/index.html); null without one, and every file is then asked
  // for. A listing spares the requests, and the console's errors, for the
  // optional files a folder does not hold.
  async function listedNames(folder) {
    try {
      const response = await fetch(folder);
      if (!response.ok) return null;
      const listing = new DOMParser().parseFromString(await response.text(),
                                                      'text/html');
      return new Set(Array.from(listing.querySelectorAll('a[href]'), link =>
          decodeURIComponent(new URL(link.getAttribute('href'), folder)
                                 .pathname.split('/').pop())));
    } catch (error) {
      return null;
    }
  }

  // The files of `folder` among `names`.
  async function fetchFolder(folder, names) {
    const listed = await listedNames(folder);
    const found = new Map();
    await Promise.all(names.filter(name => !listed || listed.has(name))
                          .map(async name => {
                            const bytes = await fetchFile(folder, name);
                            if (bytes) found.set(name, bytes);
                          }));
    return found;
  }

  // The asked folder's files, the site's own for the others, as dropped
  // files are taken; with ?debug the notes say which came from where. A
  // folder asked for that holds none of them is a mistyped one.
  async function fetchData() {
    const folder = dataFolder();
    if (!folder) {
      fail('The data folder must be on this server: ?data=FOLDER/');
      return;
    }
    const own = new URL('data/', location.href);
    const yours = await fetchFolder(folder, kDataFiles);
    if (folder.href !== own.href && yours.size === 0) {
      fail('No file of the show in ' + folder.pathname + ': ' +
           kDataFiles.join(', ') + '.');
      return;
    }
    const missing = kDataFiles.filter(name => !yours.has(name));
    const fromOwn = folder.href === own.href ? new Map() :
                                               await fetchFolder(own, missing);
    for (const name of kDataFiles) {
      const bytes = yours.get(name) || fromOwn.get(name);
      if (bytes) page.files.set(name, bytes);
    }
    if (fromOwn.size && params.has('debug')) {
      const inOrder = files => kDataFiles.filter(name => files.has(name));
      notes.textContent =
          (yours.size ? 'Yours: ' + inOrder(yours).join(', ') + '. ' : '') +
          'The show\'s own: ' + inOrder(fromOwn).join(', ') + '.';
    }
    page.dataReady = true;
    becomeReady();
  }

  function becomeReady() {
    if (page.state !== 'loading' || !page.moduleReady || !page.dataReady) {
      return;
    }
    setState('ready');
    prompt.textContent = words.start;
    if (page.wantStart) play();
  }

  // The data files for one showing, dropped ones first, copied into the
  // module's memory as yule_play takes them: a table of three words a file
  // (the addresses of its NUL-ended name and of its bytes, and their count),
  // then the names and the bytes. Null when the memory cannot be had.
  function filesInModule() {
    const encoder = new TextEncoder();
    const files = [];
    for (const name of kDataFiles) {
      const bytes = page.dropped.get(name) || page.files.get(name);
      if (bytes) files.push({name: encoder.encode(name + '\0'), bytes});
    }
    const tableBytes = 12 * files.length;
    const size = files.reduce(
        (sum, file) => sum + file.name.length + file.bytes.length, tableBytes);
    const address = Module._malloc(size);
    if (!address) return null;
    // After the allocation: a grown memory has new views.
    const heap = Module.HEAPU8;
    const table = new Uint32Array(heap.buffer, address, 3 * files.length);
    let at = address + tableBytes;
    files.forEach(({name, bytes}, i) => {
      heap.set(name, at);
      heap.set(bytes, at + name.length);
      table.set([at, at + name.length, bytes.length], 3 * i);
      at += name.length + bytes.length;
    });
    return {address, count: files.length};
  }

  function timeOfDay() {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
  }

  function play() {
    setState('playing');
    page.keys.length = 0;
    page.scenes.length = 0;
    page.startedAt = performance.now();
    page.firstPaintAt = 0;
    page.paints = 0;
    page.exitCode = null;
    page.hasText = false;
    clearTimeout(page.textTimer);
    prompt.textContent = '';
    showCard(false);
    $('closing').hidden = true;
    fitScreen();
    const files = filesInModule();
    if (!files) {
      fail('The show\'s files do not fit in memory.');
      return;
    }
    Module.ccall('yule_play', 'number',
                 ['number', 'number', 'number', 'number'],
                 [stepped ? 1 : 0, timeOfDay(), files.address, files.count],
                 {async: true})
        .then(() => Module._free(files.address));
  }

  function requestStart() {
    if (page.state === 'ready') {
      play();
    } else if (page.state === 'loading') {
      page.wantStart = true;
    }
  }

  // Pausing holds the machine at its next wait, as a hidden page does; its
  // clock then moves its origin, so the show goes on in step.
  function setPaused(paused) {
    page.paused = paused;
    const button = $('pause');
    button.setAttribute('aria-pressed', String(paused));
    if (!paused && page.hiddenWakeUp && !document.hidden) {
      const wakeUp = page.hiddenWakeUp;
      page.hiddenWakeUp = null;
      setTimeout(() => wakeUp(0), 0);
    }
  }

  // In fullscreen the buttons fade out when the viewer leaves the page be,
  // and come back on a move, a tap or a key.
  function wake() {
    app.classList.remove('idle');
    clearTimeout(page.idleTimer);
    if (document.fullscreenElement) {
      page.idleTimer = setTimeout(() => app.classList.add('idle'), kIdleMs);
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (app.requestFullscreen) {
      app.requestFullscreen().catch(() => {});
    } else if (app.webkitRequestFullscreen) {
      app.webkitRequestFullscreen();
    }
  }

  // Keys that stay the browser's own: reload, fullscreen, developer tools.
  function browserKeeps(event) {
    return event.metaKey || event.key === 'F5' || event.key === 'F11' ||
        event.key === 'F12' || (event.ctrlKey && event.shiftKey);
  }

  // P or the Pause key, alone.
  function isPauseKey(event) {
    return event.key === 'Pause' ||
        ((event.key === 'p' || event.key === 'P') && !event.altKey &&
         !event.ctrlKey);
  }

  function onKeyDown(event) {
    wake();
    if (event.altKey && event.key === 'Enter') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    // Tab moves between the page's buttons, and a focused button takes
    // Enter and Space as its own press.
    if (event.key === 'Tab') return;
    if (event.target.closest && event.target.closest('button') &&
        (event.key === 'Enter' || event.key === ' ')) {
      return;
    }
    if (page.state === 'playing' && isPauseKey(event)) {
      event.preventDefault();
      setPaused(!page.paused);
      return;
    }
    if (page.state === 'ready' || page.state === 'loading') {
      if (browserKeeps(event)) return;
      event.preventDefault();
      requestStart();
      return;
    }
    if (browserKeeps(event)) return;
    if (page.state === 'text') {
      event.preventDefault();
      showClosing();
      return;
    }
    if (page.state !== 'playing') return;
    event.preventDefault();
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    queueKey(event.key, event.code,
             (event.altKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                 (altGraph ? 4 : 0));
  }

  // A tap cuts a scene short, as any key does; it waits a moment in case it
  // is the first half of a double click.
  function onTap() {
    // The click that started the show is no tap.
    if (!page.tapArmed || page.state !== 'playing') return;
    clearTimeout(page.tapTimer);
    page.tapTimer = setTimeout(() => queueKey(' ', 'Space', 0), kTapDelayMs);
  }

  function onDoubleClick(event) {
    event.preventDefault();
    clearTimeout(page.tapTimer);
    toggleFullscreen();
  }

  async function onDrop(event) {
    event.preventDefault();
    const taken = [];
    const refused = [];
    for (const file of event.dataTransfer.files) {
      const name = kDataFiles.find(n => n.toUpperCase() === file.name.toUpperCase());
      if (!name || file.size > kMaxFileBytes) {
        refused.push(file.name);
        continue;
      }
      page.dropped.set(name, new Uint8Array(await file.arrayBuffer()));
      taken.push(name);
    }
    const lines = [];
    if (taken.length) {
      lines.push('Your ' + taken.join(', ') +
                 (page.state === 'playing' ? ' from the next showing.' : ' will be shown.'));
    }
    if (refused.length) {
      lines.push('Not used: ' + refused.join(', ') + ' (the show reads ' +
                 kDataFiles.join(', ') + ', up to 16 MB each).');
    }
    notes.textContent = lines.join(' ');
  }

  // A hidden page sleeps until it is shown again; the machine's clock then
  // finds itself behind real time and moves its origin, so the show goes on
  // from where it stopped.
  function onVisibilityChange() {
    if (document.hidden || page.paused || !page.hiddenWakeUp) return;
    const wakeUp = page.hiddenWakeUp;
    page.hiddenWakeUp = null;
    setTimeout(() => wakeUp(0), 0);
  }

  // The buttons act only while the show plays; the others are hidden then.
  function pressButton(button) {
    if (page.state !== 'playing') return;
    if (button.id === 'pause') {
      setPaused(!page.paused);
    } else if (button.id === 'end') {
      queueKey('x', 'KeyX', 1);  // Alt-X, a quit key
    } else if (button.dataset.key) {
      queueKey(button.dataset.key, button.dataset.key, 0);
    }
  }

  function onFullscreenChange() {
    $('fullscreen').setAttribute('aria-pressed',
                                 String(document.fullscreenElement !== null));
    wake();
  }

  function bindControls() {
    document.addEventListener('visibilitychange', onVisibilityChange);
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('pointerdown', event => {
      if (event.target.closest('button')) return;
      if (page.state === 'ready' || page.state === 'loading') {
        requestStart();
      } else if (page.state === 'text') {
        showClosing();
      }
    });
    canvas.addEventListener('pointerdown', () => {
      page.tapArmed = page.state === 'playing';
    });
    canvas.addEventListener('click', onTap);
    canvas.addEventListener('dblclick', onDoubleClick);
    for (const button of document.querySelectorAll('#controls button')) {
      if (button.id === 'fullscreen') continue;
      // Pressed on pointer down and not focused by it, so that a later Space
      // or Enter goes to the show; pressed by Enter or Space once Tab has
      // focused it (a click of no pointer).
      button.addEventListener('mousedown', event => event.preventDefault());
      button.addEventListener('pointerdown', event => {
        event.preventDefault();
        pressButton(button);
      });
      button.addEventListener('click', event => {
        if (event.detail === 0) pressButton(button);
      });
    }
    $('fullscreen').addEventListener('mousedown', event => event.preventDefault());
    $('fullscreen').addEventListener('click', toggleFullscreen);
    $('again').addEventListener('click', () => {
      if (page.state === 'ended') play();
    });
    document.addEventListener('fullscreenchange', onFullscreenChange);
    document.addEventListener('pointermove', wake);
    document.addEventListener('pointerdown', wake);
    document.addEventListener('dragover', event => event.preventDefault());
    document.addEventListener('drop', onDrop);
    new ResizeObserver(fitScreen).observe($('stage'));
  }

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  function takeEmbeddedData() {
    for (const [name, base64] of Object.entries(embedded.files)) {
      page.files.set(name, bytesOf(base64));
    }
    page.dataReady = true;
    becomeReady();
  }

  window.Module = {
    noInitialRun: true,
    yuleHost: host,
    print() {},
    printErr() {},
    onRuntimeInitialized() {
      page.moduleReady = true;
      becomeReady();
    },
    onAbort(what) {
      fail('The show stopped: ' + what);
    },
  };
  if (embedded) window.Module.wasmBinary = bytesOf(embedded.module);
  if (stepped) window.yuleTest = {stepTo: ns => stepper.stepTo(ns), status};
  window.yuleStatus = status;

  // Without JavaScript the page is its <noscript> card alone.
  app.hidden = false;
  translate();
  prompt.textContent = words.loading;
  bindControls();
  if (embedded) {
    takeEmbeddedData();
  } else if (location.protocol === 'file:') {
    fail('Serve this folder to play it: python3 -m http.server');
  } else {
    fetchData();
  }
})();
