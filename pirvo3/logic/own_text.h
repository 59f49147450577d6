// The learner's own texts: a text file or pasted text made into typing
// tasks, and the folder that keeps them.
//
// A text is typed on one layout, found from its letters. What a learner
// would not type is normalised (typographic quotes and dashes become their
// keyboard forms, blanks of every kind one space), capitals are lowered as
// the typing field lowers them, characters no key of the layout gives are
// dropped and named, and the rest is cut at word boundaries into tasks no
// longer than the lessons' longest line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "key_positions.h"

namespace pirvo3 {

// The longest task line of the seven lessons, in characters.
inline constexpr std::size_t kOwnTaskMaxChars = 30;

// The bytes of a text file as UTF-8: a byte-order mark dropped, UTF-8
// taken as it is, anything else read as Windows-1251.
std::string decodeTextBytes(std::string_view bytes);

struct OwnText {
  bool ok = false;
  std::string problem;  // why the text cannot be typed, when !ok
  KeyLayout layout = KeyLayout::Russian;
  std::vector<std::string> tasks;  // UTF-8, each 1 to kOwnTaskMaxChars characters
  std::string dropped;             // the characters dropped, each once, in order met
};

// Makes tasks of a text (UTF-8).
OwnText prepareOwnText(std::string_view utf8);

// The message telling what was dropped; empty when nothing was.
std::string droppedMessage(const OwnText& text);

// One stored text: its name and tasks, in a file of the folder.
struct StoredText {
  std::string name;
  std::string file;  // file name within the folder
  KeyLayout layout = KeyLayout::Russian;
  std::vector<std::string> tasks;
};

// The folder of own texts. Each text is one UTF-8 file: the name on the
// first line, the layout ("ru" or "en") on the second, a task a line after
// that. Files that cannot be read or make no sense are passed over.
class TextFolder {
 public:
  explicit TextFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
  const std::filesystem::path& dir() const { return dir_; }

  // The texts, oldest first.
  std::vector<StoredText> list() const;
  // Stores a prepared text under the name; false (with why) when the file
  // cannot be written.
  bool add(const std::string& name, const OwnText& text, std::string& why,
           std::string* file = nullptr);
  bool rename(const std::string& file, const std::string& name, std::string& why);
  bool remove(const std::string& file, std::string& why);

 private:
  bool write(const StoredText& text, std::string& why);
  std::filesystem::path dir_;
};

// Reads a stored text file; false when it is not one.
bool readStoredText(const std::filesystem::path& file, StoredText& text);

// The name a text takes from its file: the file name without its folder
// and extension.
std::string textNameOfFile(const std::filesystem::path& file);

}  // namespace pirvo3
