// The system's voice on Windows: SAPI 5's ISpVoice, on a thread of its own. That thread
// starts COM and makes the voice, and makes every call on it, so that a slow voice or a
// slow COM server never holds up the caller: Speak and StopSpeaking only queue what the
// thread does next. StartSpeech waits for the voice to be made, since it must say
// whether there is one, and EndSpeech for the thread to end, each for a short while at
// most: a voice that hangs is left to end on its own. A started voice takes a new rate
// and volume without waiting.
#include <windows.h>
#include <sapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/System.h"

namespace {

struct Order {
    enum Kind { SPEAK, STOP, SETTINGS, END } kind = SPEAK;
    std::wstring text;
    bool interrupt = false;
    long rate = 0;
    USHORT volume = 100;
};

struct Voice {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Order> orders;
    bool made = false;  // the thread has made the voice, or given up
    bool ended = false;      // the thread is done with the voice
    bool abandoned = false;  // nobody waits for the thread: it frees the record itself
    std::string failure;
    std::thread thread;
};

Voice* voice = nullptr;
constexpr size_t kMostWaiting = 256;
// How long the game waits for SAPI to make its voice or to let it go.
constexpr auto kAnswerWait = std::chrono::seconds(2);

// -100..100 to SAPI's -10..10, to the nearest step.
long SapiRate(int32_t rate) {
    if (rate > 100) rate = 100;
    if (rate < -100) rate = -100;
    return (rate >= 0 ? rate + 5 : rate - 5) / 10;
}

USHORT SapiVolume(int32_t volume) { return USHORT(volume < 0 ? 0 : volume > 100 ? 100 : volume); }

std::string Failed(const char* what, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "SAPI could not %s (0x%08lX)", what, static_cast<unsigned long>(result));
    return text;
}

// UTF-8; a text that is none is read as Latin-1, as the engine's 8-bit texts are.
std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0) {
        std::wstring latin;
        for (const char c : text) latin.push_back(wchar_t(static_cast<unsigned char>(c)));
        return latin;
    }
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

// The voice, made on this thread's own COM apartment; null with the reason.
ISpVoice* MakeVoice(std::string* failure) {
    ISpVoice* sp = nullptr;
    HRESULT result = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&sp));
    if (FAILED(result) || !sp) {
        *failure = Failed("make a voice", result);
        return nullptr;
    }
    // A voice object exists even where no voice is installed; only its token tells.
    ISpObjectToken* token = nullptr;
    result = sp->GetVoice(&token);
    if (FAILED(result) || !token) {
        *failure = Failed("find an installed voice", result);
        sp->Release();
        return nullptr;
    }
    token->Release();
    // Some SAPIs make a voice that cannot speak (Wine's answers "not implemented"):
    // silencing it, which says nothing, shows whether it takes speech at all.
    result = sp->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    if (FAILED(result)) {
        *failure = Failed("speak", result);
        sp->Release();
        return nullptr;
    }
    return sp;
}

void Apply(ISpVoice* sp, const Order& order) {
    switch (order.kind) {
        case Order::SPEAK:
            // The game's texts are plain text, never SAPI's markup.
            sp->Speak(order.text.c_str(), SPF_ASYNC | SPF_IS_NOT_XML | (order.interrupt ? SPF_PURGEBEFORESPEAK : 0),
                      nullptr);
            break;
        case Order::STOP: sp->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); break;
        case Order::SETTINGS:
            sp->SetRate(order.rate);
            sp->SetVolume(order.volume);
            break;
        case Order::END: break;
    }
}

void Run(Voice* v, Order settings) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::string failure;
    ISpVoice* sp = FAILED(com) ? nullptr : MakeVoice(&failure);
    if (FAILED(com)) failure = Failed("start COM", com);
    if (sp) Apply(sp, settings);
    bool ending = !sp;
    {
        std::lock_guard<std::mutex> hold(v->lock);
        v->made = true;
        v->failure = failure;
        // Made too late: the game went on without this voice.
        ending = ending || v->abandoned;
    }
    v->changed.notify_all();
    while (!ending) {
        Order order;
        {
            std::unique_lock<std::mutex> hold(v->lock);
            v->changed.wait(hold, [&] { return !v->orders.empty(); });
            order = std::move(v->orders.front());
            v->orders.pop_front();
        }
        ending = order.kind == Order::END;
        Apply(sp, order);
    }
    if (sp) {
        // Ending silences the voice rather than waiting for it to finish.
        sp->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        sp->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
    bool alone = false;
    {
        // Told while held: a waiting game may free the record as soon as it sees this.
        std::lock_guard<std::mutex> hold(v->lock);
        v->ended = true;
        alone = v->abandoned;
        v->changed.notify_all();
    }
    if (alone) delete v;
}

// Gives the thread up to kAnswerWait to reach `done`; past it the thread is left to end
// and free its record on its own. True when it got there.
bool AwaitThread(Voice* v, bool Voice::*done) {
    std::unique_lock<std::mutex> hold(v->lock);
    if (v->changed.wait_for(hold, kAnswerWait, [&] { return v->*done; })) return true;
    v->abandoned = true;
    v->thread.detach();
    return false;
}

void Post(Order order) {
    if (!voice) return;
    {
        std::lock_guard<std::mutex> hold(voice->lock);
        // What purges the voice also drops what waits here to be handed to it; the end
        // drops everything.
        if (order.kind == Order::END) {
            voice->orders.clear();
        } else if (order.kind == Order::STOP || (order.kind == Order::SPEAK && order.interrupt)) {
            std::deque<Order> kept;
            for (Order& o : voice->orders)
                if (o.kind != Order::SPEAK) kept.push_back(std::move(o));
            voice->orders.swap(kept);
        } else if (voice->orders.size() >= kMostWaiting) {
            // A voice that has stopped taking lines: the oldest waiting line goes, so
            // that a game that speaks on does not fill the memory.
            auto oldest = voice->orders.begin();
            while (oldest != voice->orders.end() && oldest->kind != Order::SPEAK) ++oldest;
            voice->orders.erase(oldest != voice->orders.end() ? oldest : voice->orders.begin());
        }
        voice->orders.push_back(std::move(order));
    }
    voice->changed.notify_all();
}

}  // namespace

bool StartSpeech(int32_t rate, int32_t volume, std::string* why) {
    Order settings;
    settings.kind = Order::SETTINGS;
    settings.rate = SapiRate(rate);
    settings.volume = SapiVolume(volume);
    if (voice) {
        Post(settings);
        return true;
    }
    Voice* v = new Voice;
    try {
        v->thread = std::thread(Run, v, settings);
    } catch (const std::exception&) {
        delete v;
        if (why) *why = "SAPI had no thread for its voice";
        return false;
    }
    if (!AwaitThread(v, &Voice::made)) {
        if (why) *why = "SAPI did not make a voice within 2 seconds";
        return false;
    }
    std::string failure;
    {
        std::lock_guard<std::mutex> hold(v->lock);
        failure = v->failure;
    }
    if (!failure.empty()) {
        v->thread.join();
        delete v;
        if (why) *why = failure;
        return false;
    }
    voice = v;
    return true;
}

void Speak(const std::string& text, bool interrupt) {
    Order order;
    order.kind = Order::SPEAK;
    order.text = Wide(text);
    order.interrupt = interrupt;
    Post(std::move(order));
}

void StopSpeaking() {
    Order order;
    order.kind = Order::STOP;
    Post(order);
}

void EndSpeech() {
    if (!voice) return;
    Order order;
    order.kind = Order::END;
    Post(order);
    Voice* v = voice;
    voice = nullptr;
    if (!AwaitThread(v, &Voice::ended)) return;
    v->thread.join();
    delete v;
}
