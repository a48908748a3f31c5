#pragma once
// Message boxes and the folder picker. Both go through one seam: with a responder set (tests), the
// responder answers every request and nothing is shown; without one the real dialogs open.
//
//   if (tk::MsgBox(text, tk::vbYesNo | tk::vbQuestion, "Retry...") == tk::vbNo) ...
//   std::string folder;
//   if (tk::BrowseForFolder(folder, "Choose a folder", 1)) ...
//
//   tk::setDialogResponder([&](const tk::DialogRequest& r) { seen.push_back(r); return
//   tk::DialogReply{tk::vbYes}; });
#include <functional>
#include <string>

namespace tk {

// Buttons and icons (added together), and the answers.
inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
                     vbRetryCancel = 5;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

struct DialogRequest {
    enum class Kind { MessageBox, FolderPicker };
    Kind kind = Kind::MessageBox;
    std::string prompt;  // message text, or the title shown above the folder tree
    std::string title;   // window title of a message box
    int buttons = 0;     // message box: buttons + icon
    int flags = 0;       // folder picker options
};

struct DialogReply {
    int result = 0;       // message box answer (vbOK ... vbNo); 0 takes the first button
    bool chosen = false;  // folder picker: a folder was chosen
    std::string folder;
};

using DialogResponder = std::function<DialogReply(const DialogRequest&)>;

// An empty responder brings the real dialogs back.
void setDialogResponder(DialogResponder responder);

// Lines may be separated by CR LF or LF. An empty title shows the program's name.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
// True when a folder was chosen; it is then in folder.
bool BrowseForFolder(std::string& folder, const std::string& title = {}, int flags = 0);

}  // namespace tk
