#include "core/InputReplayHooks.h"

#include "core/Application.h"
#include "core/InputPlayer.h"
#include "core/InputRecorder.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/SystemIntegration.h"
#include "core/TextConversion.h"
#include "graphics/Renderer.h"

namespace mv::core
{

namespace
{

int Truncate(float value)
{
    return static_cast<int>(value);
}

// The player outlives any one application object, so the application is looked up at each move.
void MoveCursor(const CPoint& design)
{
    CApplication* application = CApplication::GetInstance();
    CSystemIntegration* host = application != nullptr ? application->GetSystemIntegration() : nullptr;
    if (host == nullptr)
        return;
    const mv::graphics::CRenderer& renderer = application->GetRenderer();
    CPoint point = DesignToWindowPixels(design, renderer.GetAspectK(), renderer.GetAspectOffset());
    host->ClientToScreen(point);
    host->SetCursorPos(point);
}

} // namespace

CPoint DesignToWindowPixels(const CPoint& design, const CPointF& scale, const CPointF& offset)
{
    return CPoint(Truncate(static_cast<float>(design.x) * scale.x) + Truncate(offset.x),
                  Truncate(static_cast<float>(design.y) * scale.y) + Truncate(offset.y));
}

void InstallInputReplayHooks(CApplication& application)
{
    CApplication* app = &application;
    CInputPlayer::Instance().SetCursorMover(MoveCursor);
    SApplicationHooks& hooks = application.GetHooks();
    hooks.inputPlayerUpdate = [](mv::gui::CInputRouter* router)
    {
        if (router != nullptr)
            CInputPlayer::Instance().Update(*router);
    };
    hooks.inputPlayerRenderMarkers = [app] { CInputPlayer::Instance().Render(app->GetRenderer()); };
    hooks.inputRecorderRenderMarkers = [app] { CInputRecorder::Instance().Render(app->GetRenderer()); };
    hooks.inputPlayerIsActive = [] { return CInputPlayer::Instance().IsActive(); };
    hooks.inputPlayerStop = [] { CInputPlayer::Instance().Stop(); };
    hooks.inputPlayerLoadAndStart = [](const char* fileName)
    {
        CInputPlayer& player = CInputPlayer::Instance();
        // Started even when the load failed: it then replays nothing and stops at its first update.
        // A file that cannot be opened leaves the records of an earlier load, which the key did
        // not ask for.
        if (!player.Load(Utf8ToWide(fileName != nullptr ? fileName : "")))
            player.Clear();
        player.Start();
    };
}

} // namespace mv::core
