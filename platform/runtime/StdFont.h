#pragma once
#include <memory>
#include <string>

#include "platform/runtime/Object.h"

namespace orvex::runtime {

// The standard font object: shared by reference, as a control's Font property hands it out.
// Bold and Weight stay consistent: Bold is a weight of 700 or more, setting Bold sets 700 or 400.
class StdFont : public Object {
public:
    StdFont() = default;
    StdFont(std::string name, double size, bool bold = false);

    const std::string& Name() const { return name_; }
    void Name(std::string name) { name_ = std::move(name); }
    // Points, kept to four decimals as the font object stores them (8.25, 9.75).
    double Size() const { return size_; }
    void Size(double points);
    bool Bold() const { return weight_ >= 700; }
    void Bold(bool bold) { weight_ = bold ? 700 : 400; }
    bool Italic() const { return italic_; }
    void Italic(bool italic) { italic_ = italic; }
    bool Underline() const { return underline_; }
    void Underline(bool underline) { underline_ = underline; }
    bool Strikethrough() const { return strikethrough_; }
    void Strikethrough(bool strikethrough) { strikethrough_ = strikethrough; }
    int Weight() const { return weight_; }
    void Weight(int weight) { weight_ = weight; }
    int Charset() const { return charset_; }
    void Charset(int charset) { charset_ = charset; }

    std::shared_ptr<StdFont> Clone() const { return std::make_shared<StdFont>(*this); }
    bool SameAs(const StdFont& other) const;

private:
    std::string name_ = "MS Sans Serif";
    double size_ = 8.25;
    int weight_ = 400;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    int charset_ = 0;
};

using StdFontPtr = std::shared_ptr<StdFont>;

}  // namespace orvex::runtime
