/*
 * Splits a screenshot into a request and a later capture, joined by one flag in the engine's play
 * state. The capture picks an unused file name, writes the back buffer and reports the outcome in
 * the log and on screen.
 */
#include "engine/Screenshot.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "frame/Notice.h"
#include "settings/Paths.h"

namespace {

constexpr int32_t kNoticeMs = 2500;

std::filesystem::path FreeName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "bix2-%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    std::filesystem::path path = folder / (std::string(stamp) + ".png");
    // A taken name moves on to "-2", "-3" and so on, ending at "-999". The error code keeps exists
    // from throwing; a failed check counts as free.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

void RequestScreenshot(Engine* e) { e->play.screenshotRequested = 1; }

std::string TakeRequestedScreenshot(Engine* e) {
    if (!e->play.screenshotRequested) return {};
    // Cleared before the work, so a failed write is not tried again every frame.
    e->play.screenshotRequested = 0;
    const std::filesystem::path folder = DataFilePath("screenshots");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = FreeName(folder);
    if (ec || !GRAPH_SaveBackBufferPng(path.string().c_str())) {
        Logf(e->log, Error, "Could not save the screenshot %s.", path.string().c_str());
        ShowNotice(e, {"Could not save the screenshot."}, kNoticeMs);
        return {};
    }
    Logf(e->log, Session, "Screenshot saved to %s.", path.string().c_str());
    const std::string name = path.filename().string();
    ShowNotice(e, {"Screenshot saved:", name.c_str()}, kNoticeMs);
    return path.string();
}
