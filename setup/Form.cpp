/*
 * Runs the setup dialog without a toolkit: control state and the settings record sit together in
 * SetupForm, and small handlers copy one to the other. CreateSetupForm attaches the handlers,
 * FormCreate then fills the mode list and ends by calling LoadSettings. Both the loaded file and
 * the player's input go through SetPosition, SetChecked and the combo box handler, so the record
 * and the dependent captions follow by the same route. Saving writes the record as the handlers
 * left it, and a view learns from the closed flag that the dialog is done.
 */
#include "setup/Form.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/graph/Graph.h"
#include "settings/Paths.h"

namespace {

// Without a message function the text is dropped and the caller goes on as if it had been shown.
void Show(SetupForm& form, const char* caption, const char* text) {
    if (form.showMessage) form.showMessage(form.owner, caption, text);
}

// Changes one bit and leaves the others: flags 5 with SOUND_NO_3D cleared become 1.
void SoundFlag(SetupForm& form, const SetupCheckBox& box, int32_t bit) {
    if (box.checked)
        form.settings.soundFlags |= bit;
    else
        form.settings.soundFlags &= ~bit;
}

std::string Percent(int32_t value) { return std::to_string(value) + "%"; }

// Selects without running the handler; an index outside the list becomes -1. The sign is tested
// first, as a negative index cast to size_t would be huge.
void SelectItem(SetupComboBox& combo, int32_t index) {
    combo.itemIndex = index >= 0 && size_t(index) < combo.items.size() ? index : -1;
}

}  // namespace

SetupForm CreateSetupForm(SetupMessageBox showMessage, void* owner) {
    SetupForm form;
    form.settings = DefaultSettings();
    form.showMessage = showMessage;
    form.owner = owner;
    form.ComboBox1.onChange = ComboBox1Change;
    form.ScrollBar1.onChange = ScrollBar1Change;
    form.ScrollBar2.onChange = ScrollBar2Change;
    form.ScrollBar3.onChange = ScrollBar3Change;
    form.ScrollBar4.onChange = ScrollBar4Change;
    // Text flow runs from 1 to 100, while the volume bars keep their range of 0 to 100.
    form.ScrollBar4.min = form.ScrollBar4.position = 1;
    form.CheckBox1.onClick = CheckBox1Click;
    form.CheckBox2.onClick = CheckBox2Click;
    form.CheckBox3.onClick = CheckBox3Click;
    form.CheckBox4.onClick = CheckBox4Click;
    form.CheckBox5.onClick = CheckBox5Click;
    form.CheckBox6.onClick = CheckBox6Click;
    form.CheckBox7.onClick = CheckBox7Click;
    // The volume bars start at 0 and their handlers run on a change, so for a stored volume of 0
    // this caption is what stays on show.
    form.Label6.caption = form.Label7.caption = form.Label8.caption = "0%";
    return form;
}

bool FormCreate(SetupForm& form) {
    form.settings = DefaultSettings();
    int32_t version = 0, unused = 0;
    GRAPH_GetPlatformVersion(&version, &unused);
    // The major version is in the second byte and the minor in the lowest: 0x601 is reported as
    // 6.1 and lies below 0x700.
    if (version < 0x700) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "Obsolete DirectX version\r\nYou have DX %d.%d but you need at least DX 7.0\r\n"
                      "Please download the newest DirectX driver from\r\n%s",
                      int((version >> 8) & 255), int(version & 255), PLATFORM_DOWNLOAD_ADDRESS);
        Show(form, "Error", text);
        form.closed = true;
        return false;
    }
    const int32_t count = GRAPH_GetDisplayModes();
    // Among modes of the default size the lowest depth wins, and the first of equals. For depths
    // 32, 16, 16 the first is taken because 32 < 128, the second because 16 < 32, and the third is
    // passed over because 16 < 16 is false.
    int32_t bound = 128;
    form.ComboBox1.items.clear();
    for (int32_t i = 0; i < count; ++i) {
        const DisplayMode* m = GRAPH_DisplayMode(i);
        form.ComboBox1.items.push_back(std::to_string(m->width) + "x" + std::to_string(m->height) + "x" +
                                       std::to_string(m->depth) + "x" + std::to_string(m->refresh));
        if (m->width == form.settings.width && m->height == form.settings.height && m->depth < bound) {
            SelectItem(form.ComboBox1, i);
            // This rewrites the width and height the loop compares with, but with the same
            // numbers, as the mode has just matched them.
            ComboBox1Change(form);
            bound = m->depth;
        }
    }
    // With no mode of the default size the first one is shown, but the handler is not run, so the
    // record keeps its default size. An empty list stays at -1.
    if (form.ComboBox1.itemIndex < 0) SelectItem(form.ComboBox1, 0);
    // The list can go now: the items hold their own text and no mode pointer is used after the
    // loop.
    GRAPH_ReleaseDisplayModes();
    return LoadSettings(form);
}

bool LoadSettings(SetupForm& form) {
    Settings loaded{};
    // A file that cannot be loaded is no error: the record stays as it is and the controls below
    // are set from it.
    if (LoadSettingsFile(ConfigFilePath(SETTINGS_FILE_NAME).c_str(), loaded)) {
        if (!HasSettingsMagic(loaded)) {
            const std::string text = "Corrupted configuration file: \"" + ConfigFilePath(SETTINGS_FILE_NAME) + "\"";
            Show(form, "Error", text.c_str());
            form.closed = true;
            return false;
        }
        form.settings = loaded;
        // The saved index decides the mode: the handler replaces the saved size, depth and refresh
        // with those of the item now at that index. An index outside the list is stored as -1 and
        // the saved numbers stay.
        SelectItem(form.ComboBox1, form.settings.modeIndex);
        ComboBox1Change(form);
    }
    const Settings s = form.settings;  // each handler below edits the record
    // A stored volume of 120 is clamped to 100, and the handler writes 100 back to the record.
    SetPosition(form, form.ScrollBar1, s.soundVolume);
    SetPosition(form, form.ScrollBar2, s.musicVolume);
    SetPosition(form, form.ScrollBar3, s.speechVolume);
    SetChecked(form, form.CheckBox1, s.textsEnabled == 1);
    SetPosition(form, form.ScrollBar4, s.textFlow);
    SetupCheckBox* const boxes[] = {&form.CheckBox2, &form.CheckBox3, &form.CheckBox4, &form.CheckBox5,
                                    &form.CheckBox6};
    // Box order must match the order of the SOUND_ bits: flags 5 has bits 0 and 2 set, which
    // checks CheckBox2 and CheckBox4.
    for (int bit = 0; bit < 5; ++bit) SetChecked(form, *boxes[bit], (s.soundFlags & (1 << bit)) != 0);
    SetChecked(form, form.CheckBox7, s.fadingDisabled == 1);
    return true;
}

bool SaveSettings(SetupForm& form) {
    char error[512] = "";
    if (SaveSettingsFile(ConfigFilePath(SETTINGS_FILE_NAME).c_str(), form.settings, error, sizeof error))
        return true;
    // The settings would be lost without a word: say so and let the player retry.
    const std::string text = std::string("Could not save the settings.\r\n") + error;
    Show(form, "Error", text.c_str());
    return false;
}

void ChooseItem(SetupForm& form, int32_t index) {
    SelectItem(form.ComboBox1, index);
    if (form.ComboBox1.onChange) form.ComboBox1.onChange(form);
}

void SetPosition(SetupForm& form, SetupScrollBar& bar, int32_t position) {
    if (position < bar.min) position = bar.min;
    if (position > bar.max) position = bar.max;
    // Compared after clamping, so pushing a bar past its end runs no handler. The same test ends
    // the exchange when a view reports a position the form already has.
    if (position == bar.position) return;
    // Stored before the handler runs, because the handlers read the position from the bar.
    bar.position = position;
    if (bar.onChange) bar.onChange(form);
}

void SetChecked(SetupForm& form, SetupCheckBox& box, bool checked) {
    if (checked == box.checked) return;
    box.checked = checked;
    if (box.onClick) box.onClick(form);
}

void Click(SetupForm& form, SetupCheckBox& box) { SetChecked(form, box, !box.checked); }

void ComboBox1Change(SetupForm& form) {
    Settings& s = form.settings;
    s.modeIndex = form.ComboBox1.itemIndex;
    // With nothing selected the record gets index -1 but keeps its size, depth and refresh.
    if (s.modeIndex < 0) return;
    const std::string& text = form.ComboBox1.items[size_t(s.modeIndex)];
    if (text.empty()) return;
    // The numbers between the "x"s: width, height, depth, then the rest as the refresh.
    int32_t* const fields[] = {&s.width, &s.height, &s.depth, &s.refresh};
    size_t start = 0;
    // "640x480x16x60" gives width 640, height 480, depth 16 and refresh 60. A text with fewer
    // parts ends the loop early, and the remaining fields keep their values.
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        const size_t end = i < 3 ? text.find('x', start) : std::string::npos;
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        *fields[i] = int32_t(std::strtol(part.c_str(), nullptr, 10));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void ScrollBar1Change(SetupForm& form) {
    form.settings.soundVolume = form.ScrollBar1.position;
    form.Label6.caption = Percent(form.settings.soundVolume);
}

void ScrollBar2Change(SetupForm& form) {
    form.settings.musicVolume = form.ScrollBar2.position;
    form.Label7.caption = Percent(form.settings.musicVolume);
}

void ScrollBar3Change(SetupForm& form) {
    form.settings.speechVolume = form.ScrollBar3.position;
    form.Label8.caption = Percent(form.settings.speechVolume);
}

void ScrollBar4Change(SetupForm& form) { form.settings.textFlow = form.ScrollBar4.position; }

// Turning texts off disables the text flow bar but leaves its position and the stored textFlow
// alone.
void CheckBox1Click(SetupForm& form) {
    form.settings.textsEnabled = form.CheckBox1.checked ? 1 : 0;
    form.ScrollBar4.enabled = form.CheckBox1.checked;
}

void CheckBox2Click(SetupForm& form) { SoundFlag(form, form.CheckBox2, SOUND_LOW_QUALITY); }
void CheckBox3Click(SetupForm& form) { SoundFlag(form, form.CheckBox3, SOUND_MONO); }
void CheckBox4Click(SetupForm& form) { SoundFlag(form, form.CheckBox4, SOUND_NO_3D); }
void CheckBox5Click(SetupForm& form) { SoundFlag(form, form.CheckBox5, SOUND_NO_MUSIC_FILES); }
void CheckBox6Click(SetupForm& form) { SoundFlag(form, form.CheckBox6, SOUND_NO_CD_MUSIC); }

void CheckBox7Click(SetupForm& form) { form.settings.fadingDisabled = form.CheckBox7.checked ? 1 : 0; }

void Button1Click(SetupForm& form) {
    // After a failed save the form stays open with the player's choices intact.
    if (SaveSettings(form)) form.closed = true;
}

void Button2Click(SetupForm& form) { form.closed = true; }

namespace {

// Returns null for an unknown name, which lets a view walk the whole control table and use the
// lookup to ask whether a control has this kind of state.
template <typename T, size_t N>
T* Named(const std::pair<const char*, T*> (&states)[N], const char* name) {
    for (const auto& [stateName, state] : states)
        if (std::strcmp(stateName, name) == 0) return state;
    return nullptr;
}

}  // namespace

// The list is built on each call because its pointers lead into the given form; the result is
// valid as long as that form stays where it is.
SetupScrollBar* FormScrollBar(SetupForm& form, const char* name) {
    const std::pair<const char*, SetupScrollBar*> bars[] = {{"ScrollBar1", &form.ScrollBar1},
                                                            {"ScrollBar2", &form.ScrollBar2},
                                                            {"ScrollBar3", &form.ScrollBar3},
                                                            {"ScrollBar4", &form.ScrollBar4}};
    return Named(bars, name);
}

SetupCheckBox* FormCheckBox(SetupForm& form, const char* name) {
    const std::pair<const char*, SetupCheckBox*> boxes[] = {
        {"CheckBox1", &form.CheckBox1}, {"CheckBox2", &form.CheckBox2}, {"CheckBox3", &form.CheckBox3},
        {"CheckBox4", &form.CheckBox4}, {"CheckBox5", &form.CheckBox5}, {"CheckBox6", &form.CheckBox6},
        {"CheckBox7", &form.CheckBox7}};
    return Named(boxes, name);
}

SetupLabel* FormLabel(SetupForm& form, const char* name) {
    const std::pair<const char*, SetupLabel*> labels[] = {
        {"Label6", &form.Label6}, {"Label7", &form.Label7}, {"Label8", &form.Label8}};
    return Named(labels, name);
}
