#include "tools/artgen/AssetWriter.h"
#include "tools/artgen/Painter.h"
namespace artgen { void DrawBackgrounds(AssetWriter&) {} }
