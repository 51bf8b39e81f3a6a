#pragma once

// The wait cursor over every window of the program while a command or a directory reading
// runs. A modal box pauses it, so the user answers with the normal pointer.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Shows the normal pointer for as long as it lives, if a wait cursor is shown.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        bool m_paused;
    };
};
