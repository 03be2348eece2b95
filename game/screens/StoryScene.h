#pragma once
// Builds the "Story" scene: the intro pages over a backdrop picked at random, run by StoryController.
namespace game {

void BuildStoryScene();

}  // namespace game
