#pragma once

#include <QWidget>

class QLabel;

namespace bw::options {

// One entry of the dialog's selector column: an icon over a label on a full-width strip. The
// selected strip takes the highlight colours; a press highlights it at once, a click (released
// on it) chooses its page.
class PageSelector : public QWidget {
    Q_OBJECT

public:
    PageSelector(int page, const QIcon& icon, const QString& label, QWidget* parent);

    int page() const { return m_page; }
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    QLabel& label() { return *m_label; }

Q_SIGNALS:
    void pressed(int page);
    void clicked(int page);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_page;
    bool m_highlighted = false;
    QLabel* m_icon;  // children; Qt owns them
    QLabel* m_label; // "Demos" in the layout's names
};

} // namespace bw::options
