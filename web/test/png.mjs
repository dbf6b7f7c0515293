// Reads the render's frame files: 8-bit indexed PNG, not interlaced, into
// RGBA bytes through their palette.
import {inflateSync} from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

function unfilter(data, width, height) {
  const out = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const type = data[y * (width + 1)];
    const row = data.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? out[y * width + x - 1] : 0;
      const b = y > 0 ? out[(y - 1) * width + x] : 0;
      const c = x > 0 && y > 0 ? out[(y - 1) * width + x - 1] : 0;
      const predictors = [0, a, b, (a + b) >> 1, paeth(a, b, c)];
      if (type > 4) throw new Error(`bad PNG filter ${type}`);
      out[y * width + x] = (row[x] + predictors[type]) & 0xFF;
    }
  }
  return out;
}

export function decodeIndexedPng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let palette = null;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) {
        throw new Error('not an 8-bit indexed PNG');
      }
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const indices = unfilter(inflateSync(Buffer.concat(idat)), width, height);
  const rgba = new Uint8Array(width * height * 4);
  indices.forEach((index, i) => {
    rgba.set([palette[index * 3], palette[index * 3 + 1],
              palette[index * 3 + 2], 255], i * 4);
  });
  return {width, height, rgba};
}
