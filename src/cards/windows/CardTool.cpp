#include "cards/windows/CardTool.h"

#include "cards/windows/SatelliteWindows.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmCountOptions.h"
#include "cards/windows/frmEditFields.h"
#include "cards/windows/frmFindCard.h"
#include "cards/windows/frmPicture.h"
#include "cards/windows/frmPictureLibrary.h"
#include "cards/windows/frmRecordia.h"
#include "cards/windows/frmRecordiaPrint.h"
#include "cards/windows/frmRecordiaQueries.h"
#include "cards/windows/frmRecordiaQuery.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmRecordiaSort.h"
#include "cards/windows/frmTableView.h"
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
