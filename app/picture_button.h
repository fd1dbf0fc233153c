// A button that shows a picture and a caption (the caption under the
// picture). A caption with CR LF line breaks shows on several lines; text()
// keeps the caption exactly as it was set.
#pragma once

#include <QToolButton>

namespace mimecraft {

class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionToolButton *option) const override;
};

} // namespace mimecraft
