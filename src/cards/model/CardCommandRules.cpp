#include "cards/model/CardCommandRules.h"

namespace {

constexpr int32_t kPictureView = 2;
constexpr int32_t kFindView = 4;

}  // namespace

CardCommandRules CardCommandRules::For(const State& state) {
    const bool writable = !state.ReadOnly;
    const bool findView = state.View == kFindView;
    CardCommandRules rules;
    rules.LoadPicture = writable;
    rules.ExportPicture = state.HasPicture;
    rules.EditFields = findView && state.HasFile && writable;
    rules.TableView = findView;
    rules.PictureLibrary = state.View == kPictureView && writable;
    // Without a card set there is no card to add to, delete or take a picture from.
    rules.RemovePicture = state.HasCardSet && state.HasPicture;
    rules.AddRecord = state.HasCardSet && writable;
    rules.DeleteRecord = state.HasCardSet && writable;
    rules.Remove = state.HasCardSet && writable;
    rules.CountOptions = findView;
    rules.SortRecords = findView;
    return rules;
}
