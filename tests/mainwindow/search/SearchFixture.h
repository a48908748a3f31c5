#pragma once
// The window set with the search dialog, a folder tree to search under the application folder,
// scripted answers for the folder picker and the message boxes, and actions that run while a walk
// yields to the event loop.
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/frmSearch.h"
#include "support/MainWindowSet.h"

namespace testwin {

class SearchTest : public MainWindowTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    frmSearch& dlg() { return main->searchDialog(); }
    // The searched tree's folder, and a path in it.
    std::string tree(const std::string& rel = {}) const;
    // A file of size bytes in the tree (its folders made as needed).
    std::string file(const std::string& rel, std::size_t size = 5);
    void folder(const std::string& rel);

    // Opens the dialog, picks the folder through promptDir and starts the search.
    void searchIn(const std::string& start);
    void chooseStart(const std::string& start);

    // The lines of "filelist.txt" and the entries of the result list.
    std::vector<std::string> fileList() const;
    std::vector<std::string> listed();

    // Runs action at every yield of the walk until it returns true.
    void duringWalk(std::function<bool()> action);

    // Folder picker answers in order ("" cancels); message box answers by title (default: OK or
    // the first button).
    std::deque<std::string> pickerAnswers;
    std::function<int(const tk::DialogRequest&)> boxAnswer;
    std::vector<tk::DialogRequest> asked;

  private:
    std::unique_ptr<QTimer> m_timer;
};

}  // namespace testwin
