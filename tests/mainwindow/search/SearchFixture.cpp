/*
 * Sets up the search dialog's test ground. SetUp installs a dialog responder that answers folder
 * pickers from pickerAnswers in order and message boxes through boxAnswer, and records every
 * request in asked; it then builds the windows and the tree folder. The helpers make folders and
 * files under tree(), pick a start through promptDir and click Start, and read back filelist.txt
 * and the result grid. duringWalk puts an action on a zero-interval timer, which fires whenever
 * the walk lets the event loop turn. TearDown drops that timer first, then gives owner rights back
 * to folders the tests locked, so the temporary tree can be removed.
 */
#include "mainwindow/search/SearchFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/AppPath.h"

namespace fs = std::filesystem;

namespace testwin {

void SearchTest::SetUp() {
    MainWindowTest::SetUp();
    tk::setDialogResponder([this](const tk::DialogRequest& r) {
        asked.push_back(r);
        tk::DialogReply reply;
        if (r.kind == tk::DialogRequest::Kind::FolderPicker) {
            if (!pickerAnswers.empty()) {
                reply.folder = pickerAnswers.front();
                pickerAnswers.pop_front();
            }
            // When the queue is empty the folder stays empty, which reports the picker as
            // cancelled, so a test that scripts too few answers sees a cancel.
            reply.chosen = !reply.folder.empty();
            return reply;
        }
        // With no boxAnswer set, every box is answered 0.
        reply.result = boxAnswer ? boxAnswer(r) : 0;
        return reply;
    });
    buildWindows();
    fs::create_directories(tree());
}

void SearchTest::TearDown() {
    // The timer goes before the windows are torn down, so its action, which reaches into the
    // dialog, cannot run again.
    m_timer.reset();
    // Give locked folders back so that the temporary folder can go.
    std::error_code ec;
    // The error code and skip_permission_denied keep a folder that cannot be entered from
    // throwing; the owner bits are added back on real folders only, not on links, so that
    // perms::none set by a test does not block removal.
    for (auto it =
             fs::recursive_directory_iterator(tree(), fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    MainWindowTest::TearDown();
}

std::string SearchTest::tree(const std::string& rel) const {
    return appDir() + "/tree" + (rel.empty() ? "" : "/" + rel);
}

void SearchTest::folder(const std::string& rel) {
    fs::create_directories(tree(rel));
}

std::string SearchTest::file(const std::string& rel, std::size_t size) {
    const std::string path = tree(rel);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path;
}

void SearchTest::chooseStart(const std::string& start) {
    pickerAnswers.push_back(start);
    dlg().promptDir();
}

void SearchTest::searchIn(const std::string& start) {
    chooseStart(start);
    dlg().cmdSearch.Click();
}

std::vector<std::string> SearchTest::fileList() const {
    std::ifstream in(appFile("filelist.txt"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            // A last line without CR LF is kept with a marker, so a comparison with the expected
            // lines fails and shows where.
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        // Steps over both bytes of the CR LF.
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> SearchTest::listed() {
    std::vector<std::string> out;
    for (int i = 0; i < dlg().lvGrid.ListCount(); ++i) out.push_back(dlg().lvGrid.List(i));
    return out;
}

void SearchTest::duringWalk(std::function<bool()> action) {
    m_timer = std::make_unique<QTimer>();
    // Interval 0 makes the timer fire on each turn of the event loop, which means at each point
    // where the walk yields.
    m_timer->setInterval(0);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this, action] {
        // Returning true ends the action for good; returning false keeps it firing.
        if (action()) m_timer->stop();
    });
    m_timer->start();
}

}  // namespace testwin
