#pragma once

#include <QWidget>

class QPushButton;

namespace bw::options {

// The dialog's push button: a standard button filling the control, with a caption and a click,
// in the dialog's font; on older systems a thin sunken edge stands in for the usual border.
class cButton : public QWidget {
    Q_OBJECT

public:
    cButton(const QString& caption, bool modernLook, QWidget* parent);

    QString Caption() const;
    void setCaption(const QString& caption);
    QPushButton& button() { return *m_button; }

Q_SIGNALS:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_button; // a child; Qt owns it
    bool m_modernLook;
};

} // namespace bw::options
