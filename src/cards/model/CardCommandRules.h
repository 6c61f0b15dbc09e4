#pragma once

#include <cstdint>

// When the card window's commands may be chosen, from the state of the window (the rules of
// its menus and toolbar; whether a command's window or handler exists is the window's own
// concern). Computed afresh each time a menu opens and each time the view is laid out.
struct CardCommandRules {
    struct State {
        int32_t View = 3;  // 2 picture view, 3 card view, 4 find view
        bool ReadOnly = false;
        bool HasCardSet = false;  // the card set is open
        bool HasPicture = false;  // the card shown has a picture
        bool HasFile = false;     // a card file is open, so its card table can be changed
    };

    // File menu.
    bool LoadPicture = false;
    bool ExportPicture = false;
    // Edit menu.
    bool EditFields = false;
    // View menu and toolbar button 14.
    bool TableView = false;
    bool PictureLibrary = false;
    // Record menu.
    bool AddRecord = false;
    bool DeleteRecord = false;
    bool Remove = false;
    bool RemovePicture = false;
    // Data menu.
    bool CountOptions = false;
    bool SortRecords = false;

    static CardCommandRules For(const State& state);
};
