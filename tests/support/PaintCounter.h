#pragma once
// Counts the paint events every widget of the program receives while it is alive.
//
//   PaintCounter paints;
//   runEventLoop(2000);
//   EXPECT_LE(paints.total(), 100);
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <map>

class PaintCounter : public QObject {
  public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    int total() const {
        int n = 0;
        for (const auto& [w, c] : counts_) n += c;
        return n;
    }
    int of(const QWidget* w) const {
        auto it = counts_.find(w);
        return it == counts_.end() ? 0 : it->second;
    }
    // The widget painted most often, and how often.
    std::pair<const QObject*, int> most() const {
        std::pair<const QObject*, int> m{nullptr, 0};
        for (const auto& [w, c] : counts_)
            if (c > m.second) m = {w, c};
        return m;
    }
    void reset() { counts_.clear(); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++counts_[o];
        return false;
    }

  private:
    std::map<const QObject*, int> counts_;
};
