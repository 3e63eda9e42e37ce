#pragma once
#include <string>

namespace orvex::forms {

// The App object: the program's title, its file name without extension and the folder it lives in
// (without a closing separator). Taken from the running program; settable for hosts and tests.
class AppObject {
public:
    AppObject();

    const std::string& Title() const { return title_; }
    void Title(std::string title) { title_ = std::move(title); }
    const std::string& EXEName() const { return exeName_; }
    void EXEName(std::string name) { exeName_ = std::move(name); }
    const std::string& Path() const { return path_; }
    void Path(std::string path) { path_ = std::move(path); }

private:
    std::string title_;
    std::string exeName_;
    std::string path_;
};

}  // namespace orvex::forms
