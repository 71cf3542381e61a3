#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "wire/gbk.h"

namespace heming {

namespace {

constexpr std::size_t kMaxValueLength = 1023;

using Lines = std::vector<std::u16string>;

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char16_t FoldAscii(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? ch - u'A' + u'a' : ch; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The name of a "[name]" line; nothing for any other line, a header without its
// closing bracket included (it neither opens a section nor ends the one before).
std::optional<std::u16string_view> SectionName(std::u16string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != u'[') return std::nullopt;
  const std::size_t close = line.find(u']');
  if (close == std::u16string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(1, close - 1));
}

// The key of a "key=value" line; nothing for a line without "=".
std::optional<std::u16string_view> KeyName(std::u16string_view line) {
  const std::size_t equals = line.find(u'=');
  if (equals == std::u16string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(0, equals));
}

std::u16string_view ValueOf(std::u16string_view line) {
  return TrimBlanks(line.substr(line.find(u'=') + 1));
}

// The file's lines, without their CR LF or LF ends: no lines for a missing file, and
// nullopt for a file that is there but cannot be read (it must not be written over).
std::optional<Lines> ReadLines(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.exists()) return Lines{};
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  const std::u16string text = gbk::Decode(std::string_view(bytes.constData(), bytes.size()));
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool WriteLines(const std::string& path, const Lines& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  const std::string bytes = gbk::Encode(text);
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    return false;
  }
  return file.commit();
}

// Where a section's lines are. The first section of the name counts, as for the
// platform.
struct SectionSpan {
  std::size_t Header = 0;
  std::size_t End = 0;     // one past the last line that belongs to it
  std::size_t Insert = 0;  // where a new key goes: after its last line that is not empty
};

// A line break inside a value would end its line and start another.
std::u16string OneLine(std::u16string value) {
  std::replace_if(
      value.begin(), value.end(), [](char16_t ch) { return ch == u'\r' || ch == u'\n'; }, u' ');
  return value;
}

std::optional<SectionSpan> FindSection(const Lines& lines, std::u16string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    SectionSpan span{i, i + 1, i + 1};
    while (span.End < lines.size() && !SectionName(lines[span.End])) {
      if (!TrimBlanks(lines[span.End]).empty()) span.Insert = span.End + 1;
      ++span.End;
    }
    return span;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const Lines& lines, const SectionSpan& span,
                                   std::u16string_view key) {
  for (std::size_t i = span.Header + 1; i < span.End; ++i) {
    const auto name = KeyName(lines[i]);
    if (name && SameName(*name, key)) return i;
  }
  return std::nullopt;
}

}  // namespace

bool IniFile::WriteIniKey(const std::u16string& section, const std::u16string& key,
                          const std::u16string& value) const {
  return WriteIniKeys(section, {{key, value}});
}

bool IniFile::WriteIniKeys(const std::u16string& section, const Entries& entries) const {
  std::optional<Lines> read = ReadLines(INIFileName);
  if (!read) return false;
  Lines& lines = *read;
  for (const auto& [key, raw_value] : entries) {
    const std::u16string value = OneLine(raw_value);
    const auto span = FindSection(lines, section);
    if (!span) {
      lines.push_back(u"[" + section + u"]");
      lines.push_back(key + u"=" + value);
    } else if (const auto at = FindKey(lines, *span, key)) {
      // The key keeps the spelling it has in the file.
      std::u16string& old = lines[*at];
      old = old.substr(0, old.find(u'=') + 1) + value;
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(span->Insert), key + u"=" + value);
    }
  }
  return WriteLines(INIFileName, lines);
}

std::u16string IniFile::GetIniKey(const std::u16string& section, const std::u16string& key) const {
  const Lines lines = ReadLines(INIFileName).value_or(Lines{});
  const auto span = FindSection(lines, section);
  if (!span) return {};
  const auto at = FindKey(lines, *span, key);
  if (!at) return {};
  std::u16string value(ValueOf(lines[*at]).substr(0, kMaxValueLength));
  std::erase(value, u'\0');
  return std::u16string(TrimBlanks(value));
}

bool IniFile::DelIniKey(const std::u16string& section, const std::u16string& key) const {
  std::optional<Lines> read = ReadLines(INIFileName);
  if (!read) return false;
  Lines& lines = *read;
  const auto span = FindSection(lines, section);
  if (!span) return true;
  const auto at = FindKey(lines, *span, key);
  if (!at) return true;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
  return WriteLines(INIFileName, lines);
}

bool IniFile::DelIniSec(const std::u16string& section) const {
  std::optional<Lines> read = ReadLines(INIFileName);
  if (!read) return false;
  Lines& lines = *read;
  const auto span = FindSection(lines, section);
  if (!span) return true;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->Header),
              lines.begin() + static_cast<std::ptrdiff_t>(span->End));
  return WriteLines(INIFileName, lines);
}

}  // namespace heming
