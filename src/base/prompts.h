// How code that knows no windows tells the user something or asks a question.

#pragma once

#include <string>

namespace notavio {

enum class Severity { Information, Warning, Error };

// A choice between going on with the job and not doing so. The labels stand on the two buttons.
struct TQuestion {
    std::string text;
    std::string goOnLabel = "OK";
    std::string declineLabel = "Cancel";
    std::string title; // the program's name when empty
};

// Any thread may call; a call returns when the user has answered.
class IPrompts {
public:
    virtual ~IPrompts() = default;

    virtual void ShowMessage(Severity severity, const std::string& text) = 0;
    // True for going on.
    virtual bool Ask(const TQuestion& question) = 0;
};

// For work that nobody watches: shows nothing and always goes on.
class CSilentPrompts : public IPrompts {
public:
    void ShowMessage(Severity, const std::string&) override {}
    bool Ask(const TQuestion&) override { return true; }
};

} // namespace notavio
