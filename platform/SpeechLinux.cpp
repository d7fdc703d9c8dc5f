// The voice on Linux: speech-dispatcher, through its client library, loaded when speech
// is first asked for, so that the game starts and plays where it is not installed.
// The library's calls wait for the server's answers, so one thread of this file's own
// owns the connection and does all the talking; the game's thread only hands it orders
// and never waits for it. This is the game's one thread besides its own.
#include <dlfcn.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/System.h"

namespace {

// The few calls used, as the library declares them.
struct SPDConnection;
enum : int { SPD_MODE_SINGLE = 0, SPD_MESSAGE = 2 };
using OpenFn = SPDConnection* (*)(const char*, const char*, const char*, int, const void*, int, char**);
using SayFn = int (*)(SPDConnection*, int, const char*);
using ConnectionFn = int (*)(SPDConnection*);
using SetFn = int (*)(SPDConnection*, signed int);
using CloseFn = void (*)(SPDConnection*);

struct Library {
    void* handle = nullptr;
    OpenFn open = nullptr;
    SayFn say = nullptr;
    ConnectionFn cancel = nullptr;
    SetFn rate = nullptr, volume = nullptr;
    CloseFn close = nullptr;
};

Library library;

// Orders waiting beyond this are old news: the oldest go.
constexpr size_t kMostWaiting = 64;

struct Order {
    bool cancel;
    std::string text;
};

// Shared between the game's thread and the voice's, under `lock`.
struct Voice {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Order> orders;
    int32_t rate = 0, volume = 100;
    bool settingsChanged = true;
    bool ending = false, done = false;
    std::string failure;  // why the connection could not be made
    std::thread thread;
};

Voice* voice = nullptr;

bool Load(std::string* why) {
    if (library.handle) return true;
    void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen("libspeechd.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (why) *why = "speech-dispatcher's libspeechd is not installed";
        return false;
    }
    Library l;
    l.handle = handle;
    l.open = reinterpret_cast<OpenFn>(dlsym(handle, "spd_open2"));
    l.say = reinterpret_cast<SayFn>(dlsym(handle, "spd_say"));
    l.cancel = reinterpret_cast<ConnectionFn>(dlsym(handle, "spd_cancel"));
    l.rate = reinterpret_cast<SetFn>(dlsym(handle, "spd_set_voice_rate"));
    l.volume = reinterpret_cast<SetFn>(dlsym(handle, "spd_set_volume"));
    l.close = reinterpret_cast<CloseFn>(dlsym(handle, "spd_close"));
    if (!l.open || !l.say || !l.cancel || !l.rate || !l.volume || !l.close) {
        dlclose(handle);
        if (why) *why = "the installed libspeechd lacks calls the game needs";
        return false;
    }
    library = l;
    return true;
}

void Talk(Voice* v) {
    // A server gone away must not end the game: a write to its socket fails instead.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    char* error = nullptr;
    SPDConnection* c = library.open("bix2", "game", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    std::unique_lock<std::mutex> hold(v->lock);
    if (!c) {
        v->failure = error ? std::string("speech-dispatcher: ") + error : "speech-dispatcher does not answer";
        std::free(error);
        v->orders.clear();
        v->done = true;
        v->changed.notify_all();
        return;
    }
    for (;;) {
        v->changed.wait(hold, [v] { return v->ending || v->settingsChanged || !v->orders.empty(); });
        if (v->ending) break;
        const bool settings = v->settingsChanged;
        const int32_t rate = v->rate, volume = v->volume;
        v->settingsChanged = false;
        std::deque<Order> orders;
        orders.swap(v->orders);
        hold.unlock();
        if (settings) {
            library.rate(c, rate);
            // The library's volume runs from -100 to 100.
            library.volume(c, volume * 2 - 100);
        }
        for (const Order& o : orders) {
            if (o.cancel)
                library.cancel(c);
            else
                library.say(c, SPD_MESSAGE, o.text.c_str());
        }
        hold.lock();
    }
    hold.unlock();
    library.close(c);
    hold.lock();
    v->done = true;
    v->changed.notify_all();
}

void Hand(bool cancel, const std::string& text, bool replace) {
    if (!voice) return;
    {
        std::lock_guard<std::mutex> hold(voice->lock);
        if (voice->done) return;
        if (replace) {
            voice->orders.clear();
            voice->orders.push_back({true, std::string()});
        }
        if (!cancel) voice->orders.push_back({false, text});
        while (voice->orders.size() > kMostWaiting) voice->orders.pop_front();
    }
    voice->changed.notify_one();
}

}  // namespace

bool StartSpeech(int32_t rate, int32_t volume, std::string* why) {
    if (!Load(why)) return false;
    rate = rate < -100 ? -100 : rate > 100 ? 100 : rate;
    volume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    if (voice) {
        std::unique_lock<std::mutex> hold(voice->lock);
        if (!voice->done) {
            voice->rate = rate;
            voice->volume = volume;
            voice->settingsChanged = true;
            voice->changed.notify_one();
            return true;
        }
        // The last start found no server: say why, and try afresh the next time.
        const std::string failure = voice->failure;
        hold.unlock();
        voice->thread.join();
        delete voice;
        voice = nullptr;
        if (why) *why = failure;
        return false;
    }
    voice = new Voice;
    voice->rate = rate;
    voice->volume = volume;
    voice->thread = std::thread(Talk, voice);
    return true;
}

void Speak(const std::string& text, bool interrupt) { Hand(false, text, interrupt); }

void StopSpeaking() { Hand(true, std::string(), true); }

void EndSpeech() {
    if (!voice) return;
    std::unique_lock<std::mutex> hold(voice->lock);
    voice->ending = true;
    voice->orders.clear();
    voice->changed.notify_all();
    // A server that hangs must not keep the game from ending: after a while the
    // thread is left to the process's end, with its record.
    if (!voice->changed.wait_for(hold, std::chrono::seconds(2), [] { return voice->done; })) {
        hold.unlock();
        voice->thread.detach();
        voice = nullptr;
        return;
    }
    hold.unlock();
    voice->thread.join();
    delete voice;
    voice = nullptr;
}
