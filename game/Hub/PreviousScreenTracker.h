#pragma once
// PreviousScreenTracker: the older scenes' stack of screen names. A screen pushes its name before it
// hands over; the next one reads (and so removes) the last name to know where it came from.

#include <string>
#include <vector>

class PreviousScreenTracker {
public:
    void AddToPreviousScreens(std::string screenName);
    // Pops the last name; "" when the stack is empty.
    std::string LastScreen();
    size_t Count() const { return screens_.size(); }

private:
    std::vector<std::string> screens_;
};
