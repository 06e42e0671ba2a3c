// The output of a run: lines held in memory or a spool file, written once at the end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "export/line_sink.h"

namespace tablorn {

// The output of a run: lines that are only ever appended, written once at
// the end with CR LF after every line. Up to a small limit the text stays in
// memory; beyond it, it is spooled to a nameless temporary file, so memory
// stays flat however large the export, and nothing of it can be seen or left
// behind before the final write.
class TOutputBuffer final : public LineSink {
 public:
  explicit TOutputBuffer(size_t memoryLimit = size_t{1} << 20);
  ~TOutputBuffer() override;
  TOutputBuffer(const TOutputBuffer&) = delete;
  TOutputBuffer& operator=(const TOutputBuffer&) = delete;

  using LineSink::Add;
  void Add(std::initializer_list<std::string_view> pieces) override {
    for (std::string_view piece : pieces) pending_.append(piece);
    pending_.append("\r\n");
    if (pending_.size() >= memoryLimit_) SpillOrThrow();
  }

  // Where a spool file goes once one is needed: beside the output file, so
  // that the final write can be a rename; empty means the temporary directory.
  void SpoolNear(const std::string& outputFile);

  // Bytes of text so far (every line with its CR LF).
  uint64_t Size() const { return spooled_ + pending_.size(); }

  // Writes the whole text to the descriptor; false on a write failure.
  // Spooling failures during the run throw tablorn::Error.
  [[nodiscard]] bool WriteTo(int fd) const;

  // The final write into a file: see ReplaceFile. Throws FileCreateError or
  // FileWriteError, leaving any previous file as it was.
  void SaveAs(const std::string& path);

 private:
  // Moves the pending text into the spool file; false on failure.
  [[nodiscard]] bool Spill();
  void SpillOrThrow();

  size_t memoryLimit_;
  std::string pending_;         // text not yet in the spool file
  int spool_ = -1;              // the nameless spool file, or -1
  bool spoolLinkable_ = false;  // created with O_TMPFILE: can be given a name
  uint64_t spooled_ = 0;
  std::string spoolDirectory_;
};

}  // namespace tablorn
