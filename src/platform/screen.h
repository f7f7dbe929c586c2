#pragma once

namespace bw::platform {

// Rectangle edges in twips (1/1440 inch), as window positions are kept.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TwipsRect&) const = default;
};

// The screen as the program measures it: window places and sizes are kept in twips,
// skin pixels are converted with the screen's twips per pixel.
class Screen {
public:
    virtual ~Screen() = default;
    virtual int twipsPerPixelX() const = 0;
    virtual int twipsPerPixelY() const = 0;
    virtual int widthTwips() const = 0;
    virtual int heightTwips() const = 0;
    virtual TwipsRect workArea() const = 0;
};

// The primary screen of the running application: twips per pixel = 1440 / logical DPI.
class SystemScreen final : public Screen {
public:
    int twipsPerPixelX() const override;
    int twipsPerPixelY() const override;
    int widthTwips() const override;
    int heightTwips() const override;
    TwipsRect workArea() const override;
};

} // namespace bw::platform
