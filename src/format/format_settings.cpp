#include "format/format_settings.h"

namespace tablorn {
namespace {

TFormatSettings& Current() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace

const TFormatSettings& FormatSettings() { return Current(); }

void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

}  // namespace tablorn
