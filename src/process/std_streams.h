#ifndef YULE_PROCESS_STD_STREAMS_H_
#define YULE_PROCESS_STD_STREAMS_H_

namespace yule {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// the next file opened cannot take the place of a standard stream (a render
// would write the closing text into its own output). Call first in main,
// before anything opens a file. False if a closed one could not be filled.
bool FillClosedStandardStreams();

}  // namespace yule

#endif  // YULE_PROCESS_STD_STREAMS_H_
