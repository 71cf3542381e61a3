#pragma once

#include <string>
#include <utility>
#include <vector>

// Key-value text files in the private-profile format: "[section]" lines followed by
// "key=value" lines, in the GBK code page on disk. Sections and keys match without
// regard to ASCII case; a missing file, section or key reads as the empty text.
namespace heming {

class IniFile {
 public:
  // The file's full path; set before the other calls.
  std::string INIFileName;

  // Writes key=value into the section, creating the file, the section or the key as
  // needed; a line break in the value is written as a blank. The file is replaced whole (written
  // beside it, then renamed over it), so a failed write leaves the old file as it was. False when
  // it could not be written.
  bool WriteIniKey(const std::u16string& section, const std::u16string& key,
                   const std::u16string& value) const;
  // Several keys of one section in one replacement of the file, in order.
  using Entries = std::vector<std::pair<std::u16string, std::u16string>>;
  bool WriteIniKeys(const std::u16string& section, const Entries& entries) const;

  // The value, without leading and trailing blanks or zero characters, cut to 1,023
  // characters; empty for a missing file, section or key.
  std::u16string GetIniKey(const std::u16string& section, const std::u16string& key) const;

  // Removes the key, or the whole section. False when the file could not be written.
  bool DelIniKey(const std::u16string& section, const std::u16string& key) const;
  bool DelIniSec(const std::u16string& section) const;
};

}  // namespace heming
