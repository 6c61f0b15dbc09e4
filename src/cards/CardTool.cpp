#include "cards/CardTool.h"

#include "cards/SatelliteWindows.h"
#include "cards/frmCount.h"
#include "cards/frmCountOptions.h"
#include "cards/frmEditFields.h"
#include "cards/frmFindCard.h"
#include "cards/frmPicture.h"
#include "cards/frmPictureLibrary.h"
#include "cards/frmRecordia.h"
#include "cards/frmRecordiaPrint.h"
#include "cards/frmRecordiaQueries.h"
#include "cards/frmRecordiaQuery.h"
#include "cards/frmRecordiaReport.h"
#include "cards/frmRecordiaSort.h"
#include "cards/frmTableView.h"
#include "frame/DatabaseCompaction.h"
#include "frame/Documents.h"
#include "platform/jet/Database.h"

void RegisterCardTool() {
    for (const int32_t view : {kCardPictureView, kCardCardView, kCardFindView}) {
        General::RegisterToolWindowFactory(
            view, [](int32_t docType) -> ToolWindow* { return new frmRecordia(docType); });
    }
    // The windows around the card window register with its factory (SatelliteWindows.h), one
    // line each; a window not registered leaves its commands disabled.
    SatelliteWindows::Register<Satellite::Count, frmCount>();
    SatelliteWindows::Register<Satellite::CountOptions, frmCountOptions>();
    SatelliteWindows::Register<Satellite::Queries, frmRecordiaQueries>();
    SatelliteWindows::Register<Satellite::Report, frmRecordiaReport>();
    SatelliteWindows::Register<Satellite::PictureLibrary, frmPictureLibrary>();
    // The preview is the program's one, made by its own class.
    SatelliteWindows::Registration preview;
    preview.Create = [](QWidget*) -> QWidget* { return frmPicture::Instance(); };
    SatelliteWindows::Register(Satellite::Picture, std::move(preview));
    SatelliteWindows::Register<Satellite::Print, frmRecordiaPrint>();
    SatelliteWindows::Register<Satellite::EditFields, frmEditFields>();
    SatelliteWindows::Register<Satellite::CreateQuery, frmRecordiaQuery>(
        SatelliteWindows::Lifetime::EachShowing);
    SatelliteWindows::Register<Satellite::FindCard, frmFindCard>();
    SatelliteWindows::Register<Satellite::Sort, frmRecordiaSort>();
    SatelliteWindows::Register<Satellite::TableView, frmTableView>();

    // The frame's Compact Database command compacts card files through the card file layer.
    General::CompactionEngine = [](const QString& source, const QString& destination) {
        jet::CompactDatabase(source, destination);
    };
}
