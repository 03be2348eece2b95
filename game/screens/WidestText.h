#pragma once
// The widest texts a label that shows a changing number can show (a counter at its largest: "99/99", the most
// coins a player can hold, the longest countdown), declared where the label is made. The layout check lays the
// label out again with each of them, so a box that holds today's number but not the largest one fails there
// before a player sees the number broken. A label fitted on one line (canvas::FitOnOneLine) keeps its fit here,
// so the check lays a wider text out at the smaller font the label would take for it. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class WidestText : public eng::Component {
 public:
  // The widest texts the label can show, each laid out on its own.
  std::vector<std::string> texts;
  // The fit of a label kept on one line: the font size it is given and the room it fits into, canvas units. A
  // size of 0: the label shows every text at its own font size.
  int fitSize = 0;
  float fitRoom = 0;
  // A box that widens with its text (a count's pill) is as wide as this for a text that needs it, canvas units;
  // 0: the box keeps the width it has.
  float growsTo = 0;

  // The declaration on `label`'s object, made when there is none yet.
  static WidestText& On(eng::GameObject& label);
  // Declares that `label` can show at most `texts` (replacing what it declared before).
  static void Declare(eng::GameObject& label, std::vector<std::string> texts);

  // A level's title ("Level" translated, then the number) at the highest level the game counts to,
  // GameDefine::MAX_LEVEL.
  static std::string LevelTitle(const std::string& level);

  // The font size `label` takes to show `shown`: its fit's for that text, else its own.
  int FontSizeFor(const eng::Text& label, const std::string& shown) const;
  // The font size a label fitted on one line at `size` within `room` takes for `shown`.
  static int FittedSize(const eng::Text& label, const std::string& shown, int size, float room);
};

}  // namespace game
