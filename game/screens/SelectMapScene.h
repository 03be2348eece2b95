#pragma once
// The level-select map scene ("SelectMap"): the scrolling chapter pages with their level buttons, the
// player's marker, the level popup and the more-lives popup, all run by MapHandle.
namespace game {

// The chapter page templates the map spawns in turn; registered once at start-up.
void RegisterMapTemplates();
void BuildSelectMapScene();

}  // namespace game
