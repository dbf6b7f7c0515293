#ifndef YULE_OUTPUTS_DISCARD_BUFFER_H_
#define YULE_OUTPUTS_DISCARD_BUFFER_H_

#include <streambuf>

namespace yule {

// Takes every character and keeps none, without ever failing: the stream
// of a show whose closing text nobody reads.
class DiscardBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace yule

#endif  // YULE_OUTPUTS_DISCARD_BUFFER_H_
