// The skin folder's pictures: caption pieces, title buttons, borders, and the bitmaps of the
// skinned button, panel, channel bar, list and toolbar. The geometry of each is fixed by the
// control that reads it; only the look is ours.
#pragma once

#include <string>

namespace deckmora::assets {

// Writes every skin file into `folder` (which must exist). False when any file could not be written.
bool writeSkinPictures(const std::string& folder);

}  // namespace deckmora::assets
