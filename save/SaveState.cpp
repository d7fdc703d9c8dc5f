/*
 * Turns the engine's live elements into a flat run of bytes, and puts such bytes back into an
 * engine already set up with its content. CaptureState and ReadWorld go through the elements in
 * the same order and must change together. Restoring works in stages: the bytes become a World,
 * MakePlan pairs it with the live elements by id, and only then is the engine changed, by
 * deleting, setting fields, loading graphics and setting sprites. A refusal therefore leaves the
 * engine as it was.
 */
#include "save/SaveState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/Coordinates.h"
#include "engine/graph/Graph.h"
#include "frame/Button.h"
#include "frame/Elements.h"
#include "frame/Pointer.h"
#include "frame/Ticks.h"
#include "platform/win/Win.h"
#include "save/Bytes.h"
#include "save/SaveFile.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// What each kind keeps, in the order written. A new field goes at the end of its list
// with a new content or format version.
constexpr int32_t MousePointer::*kPointerFields[] = {
    &MousePointer::shown,     &MousePointer::x,    &MousePointer::y,          &MousePointer::firstFrame,
    &MousePointer::lastFrame, &MousePointer::hotX, &MousePointer::hotY,       &MousePointer::frameDelay,
    &MousePointer::tick,      &MousePointer::frame};
// Ids are in none of these tables; they are written ahead of the fields, because elements are
// matched by them.
constexpr int32_t CommandMenu::*kMenuFields[] = {&CommandMenu::shown, &CommandMenu::x, &CommandMenu::y};
constexpr int32_t ImageButton::*kImageButtonFields[] = {&ImageButton::enabled, &ImageButton::shown, &ImageButton::x,
                                                        &ImageButton::y};
// ReadWorld checks the scroll row as field 3, so it has to keep that place in the list.
constexpr int32_t Inventory::*kInventoryFields[] = {&Inventory::shown, &Inventory::x, &Inventory::y,
                                                    &Inventory::scrollRow, &Inventory::hoveredIcon};
constexpr int32_t Icon::*kIconFields[] = {&Icon::tick, &Icon::frame, &Icon::frameDelay, &Icon::holdFrame,
                                          &Icon::holdDelay};
constexpr int32_t TextOverlay::*kTextFields[] = {&TextOverlay::x, &TextOverlay::y, &TextOverlay::font,
                                                 &TextOverlay::duration, &TextOverlay::age};
constexpr int32_t CommandLine::*kLineFields[] = {&CommandLine::shown,       &CommandLine::y,
                                                 &CommandLine::font,        &CommandLine::verb,
                                                 &CommandLine::firstObject, &CommandLine::secondObject,
                                                 &CommandLine::hovered};
// Only the scene's own numbers; its id goes before them and its objects follow as a list.
constexpr int32_t Scene::*kSceneFields[] = {&Scene::x, &Scene::y, &Scene::viewX, &Scene::viewY,
                                            &Scene::hoverObjectId};
constexpr int32_t SceneObject::*kObjectFields[] = {
    &SceneObject::shown,      &SceneObject::x,    &SceneObject::y,     &SceneObject::depth,
    &SceneObject::passive,    &SceneObject::frameDelay, &SceneObject::tick, &SceneObject::frame,
    &SceneObject::holdFrame,  &SceneObject::holdDelay};

// The kinds in the order their field counts open the state (format version 2 on).
enum Kind { KIND_POINTER, KIND_MENU, KIND_IMAGE_BUTTON, KIND_INVENTORY, KIND_ICON, KIND_TEXT, KIND_LINE, KIND_SCENE,
            // KIND_COUNT is no kind but the length of the count tables, so it stays last.
            KIND_OBJECT, KIND_COUNT };

// Takes the length from the array's type at compile time, so a list and its count cannot drift
// apart.
template <typename T, size_t N>
constexpr size_t Count(int32_t T::*const (&)[N]) {
    return N;
}

// What each kind keeps now. A file may hold fewer (from before a field was added: the
// element keeps its value from set-up) or more (from a later version: passed over).
constexpr size_t kFields[KIND_COUNT] = {
    Count(kPointerFields), Count(kMenuFields), Count(kImageButtonFields), Count(kInventoryFields), Count(kIconFields),
    Count(kTextFields),    Count(kLineFields), Count(kSceneFields),       Count(kObjectFields)};
// What each kind kept in format version 1, which wrote no counts.
constexpr uint8_t kVersion1Fields[KIND_COUNT] = {10, 3, 4, 5, 5, 5, 7, 5, 10};
// More fields than this for one kind is no state of ours.
constexpr uint8_t kMaxFields = 64;
// A longer list would still be written, but ReadWorld would refuse every state holding it.
static_assert(*std::max_element(std::begin(kFields), std::end(kFields)) <= kMaxFields);

constexpr size_t kPaletteBytes = 256 * 3;
// The time since the last tick is kept to the engine's own bound: one tick's length.
constexpr uint32_t kMaxSinceTick = uint32_t(TickInterval);

// One element as saved: its id, its fields in its kind's order, what its sprite showed
// (frame -1: it had none), and what only some kinds have.
struct Saved {
    // Elements are matched by this id. Texts have none and leave it 0.
    int32_t id = 0;
    std::vector<int32_t> fields;
    int32_t spriteFrame = -1, spriteVisible = 0;
    std::vector<Saved> children;    // a scene's objects
    std::vector<int32_t> items;     // the inventory's icon ids, newest first
    std::vector<uint8_t> palette;   // a font's, when it had one
    std::string text;               // the sentence, a timed text
    bool hasText = false;
};

// The whole state as read, held apart from the engine: it contains no pointers to live elements,
// so it can be filled from damaged bytes and simply dropped. The has flags tell which of the
// single elements existed when the game was saved.
struct World {
    uint8_t fields[KIND_COUNT] = {};  // the count each kind saved
    uint32_t sinceTick = 0;
    // -1 stands for no active scene.
    int32_t activeScene = -1;  // index among the scenes
    bool hasPointer = false, hasMenu = false, hasInventory = false, hasLine = false;
    Saved pointer, menu, inventory, line;
    bool hasVerb[VERB_COUNT] = {};
    Saved verbs[VERB_COUNT];
    std::vector<Saved> buttons, icons, fonts, texts, scenes;
    std::vector<std::pair<std::string, int32_t>> values;
};

// ---- Writing

template <typename T, size_t N>
void PutFields(ByteWriter& w, const T* node, int32_t T::*const (&fields)[N]) {
    for (int32_t T::*field : fields) PutI32(w, node->*field);
}

// A missing sprite still takes its two numbers, -1 and 0, so that records of one kind keep one
// length. SetSprite recognises the -1 and changes nothing.
void PutSprite(ByteWriter& w, const Sprite* sprite) {
    PutI32(w, sprite ? sprite->frame : -1);
    PutI32(w, sprite ? sprite->visible : 0);
}

void PutImageButton(ByteWriter& w, const ImageButton* b) {
    PutI32(w, b->id);
    PutFields(w, b, kImageButtonFields);
    PutSprite(w, b->sprite);
}

template <typename Node, typename Each>
void PutList(ByteWriter& w, const Node* first, Each each) {
    // The writer can only append, so the count must be known before the first record. The list is
    // walked twice and must not change in between.
    uint32_t count = 0;
    for (const Node* n = first; n; n = n->next) ++count;
    PutU32(w, count);
    for (const Node* n = first; n; n = n->next) each(n);
}

// ---- Reading

void GetFields(ByteReader& r, Saved& s, size_t count) {
    // On a failed reader the fields come out as zeros. The count comes from a single byte, so even
    // a damaged one makes at most 255 of them.
    s.fields.resize(count);
    for (int32_t& value : s.fields) value = GetI32(r);
}

void GetSprite(ByteReader& r, Saved& s) {
    s.spriteFrame = GetI32(r);
    s.spriteVisible = GetI32(r);
}

// The sprite flag must be true for exactly the kinds that CaptureState writes with PutSprite;
// otherwise all that follows is read out of place.
Saved GetElement(ByteReader& r, size_t fields, bool sprite) {
    Saved s;
    s.id = GetI32(r);
    GetFields(r, s, fields);
    if (sprite) GetSprite(r, s);
    return s;
}

// A count of records, each at least `least` bytes, taken from what the whole state may
// hold: a file cannot make the reader keep more records than the writer writes.
uint32_t GetRecords(ByteReader& r, size_t least, uint32_t& budget) {
    // GetCount tests the count against the bytes left, the budget against the whole state. All
    // lists draw on the same budget, nested ones too, so many small lists cannot add up to more
    // than SAVE_MAX_RECORDS.
    const uint32_t count = GetCount(r, least);
    if (count > budget) {
        r.ok = false;
        return 0;
    }
    budget -= count;
    return count;
}

template <typename Each>
std::vector<Saved> GetList(ByteReader& r, uint32_t& budget, size_t least, Each each) {
    // Records are read strictly in order. If the reader fails midway, the rest come out as zeros
    // and the final check in ReadWorld refuses them all.
    std::vector<Saved> list(GetRecords(r, least, budget));
    for (Saved& s : list) s = each();
    return list;
}

// The state's bytes as elements, every count and index checked, within the limits the
// writer keeps to; false when they are damaged.
bool ReadWorld(const uint8_t* bytes, size_t size, World* w) {
    ByteReader r = ReadBytesOf(bytes, size);
    uint32_t budget = SAVE_MAX_RECORDS;
    // The counts open the state because the length of nearly every later record depends on them. A
    // count that is too large only fails the reader; the reading goes on with zeros until the
    // check at the end.
    for (uint8_t& count : w->fields) {
        count = GetU8(r);
        if (count > kMaxFields) r.ok = false;
    }
    const uint8_t* f = w->fields;
    w->sinceTick = GetU32(r);
    w->activeScene = GetI32(r);
    // One byte tells whether the element follows. A failed reader gives 0 here, so the element
    // counts as absent.
    if ((w->hasPointer = GetU8(r) != 0)) w->pointer = GetElement(r, f[KIND_POINTER], true);
    if ((w->hasMenu = GetU8(r) != 0)) {
        w->menu = GetElement(r, f[KIND_MENU], false);
        for (int32_t i = 0; i < VERB_COUNT; ++i)
            if ((w->hasVerb[i] = GetU8(r) != 0)) w->verbs[i] = GetElement(r, f[KIND_IMAGE_BUTTON], true);
    }
    // The smallest record is an id, the fields and two sprite numbers. With the present four
    // fields that is 4 * (1 + 4 + 2) = 28 bytes.
    w->buttons = GetList(r, budget, 4 * (1 + f[KIND_IMAGE_BUTTON] + 2),
                         [&] { return GetElement(r, f[KIND_IMAGE_BUTTON], true); });
    if ((w->hasInventory = GetU8(r) != 0)) {
        w->inventory = GetElement(r, f[KIND_INVENTORY], false);
        // The items are bare icon ids of 4 bytes; they draw on the budget like the other lists.
        w->inventory.items.resize(GetRecords(r, 4, budget));
        for (int32_t& id : w->inventory.items) id = GetI32(r);
    }
    w->icons = GetList(r, budget, 4 * (1 + f[KIND_ICON] + 2), [&] { return GetElement(r, f[KIND_ICON], true); });
    // At least 5 bytes: the id and the byte that tells whether a palette of 768 bytes follows.
    w->fonts = GetList(r, budget, 5, [&] {
        Saved s;
        s.id = GetI32(r);
        if (GetU8(r)) {
            s.palette.resize(kPaletteBytes);
            GetBytes(r, s.palette.data(), kPaletteBytes);
        }
        return s;
    });
    // The 5 bytes are the flag and the text's length. The flag keeps a missing text apart from an
    // empty one.
    w->texts = GetList(r, budget, 5 + 4 * f[KIND_TEXT], [&] {
        Saved s;
        s.hasText = GetU8(r) != 0;
        s.text = GetString(r, SAVE_MAX_TEXT);
        GetFields(r, s, f[KIND_TEXT]);
        return s;
    });
    if ((w->hasLine = GetU8(r) != 0)) {
        w->line = GetElement(r, f[KIND_LINE], false);
        // This limit also bounds the copy into the command line's own buffer in SetElements, so
        // the two belong together.
        w->line.text = GetString(r, SENTENCE_LENGTH);
    }
    w->scenes = GetList(r, budget, 4 * (2 + f[KIND_SCENE]), [&] {
        Saved s = GetElement(r, f[KIND_SCENE], false);
        // The scene's minimum above counts its id, its fields and this list's own count, hence the
        // 2.
        s.children = GetList(r, budget, 4 * (1 + f[KIND_OBJECT] + 2), [&] { return GetElement(r, f[KIND_OBJECT], true); });
        return s;
    });
    // A value takes at least 8 bytes, the length of its name and the number.
    const uint32_t values = GetRecords(r, 8, budget);
    for (uint32_t i = 0; i < values && r.ok; ++i) {
        std::string name = GetString(r, SAVE_MAX_TEXT);
        // The name is read in a statement of its own because C++ leaves the order of evaluating
        // arguments open; in one call the number could be read first.
        w->values.emplace_back(std::move(name), GetI32(r));
    }
    // Bytes left over are refused as well as missing ones: a state read with the wrong layout
    // would often end too early. The scene index may be -1 or must point into the scenes just
    // read, since SetElements uses it unchecked.
    if (!r.ok || r.left != 0 || w->activeScene < -1 || w->activeScene >= int32_t(w->scenes.size())) return false;
    // The scroll row only ever counts up from 0; it may stand past the items, as after
    // scrolling down and giving items away.
    if (w->hasInventory && w->inventory.fields.size() > 3 && w->inventory.fields[3] < 0) return false;
    // Too long a time is cut instead of refused. CaptureState applies the same bound when writing.
    if (w->sinceTick > kMaxSinceTick) w->sinceTick = kMaxSinceTick;
    return true;
}

// ---- Matching what the save names with what exists now

// The elements of a list that the saved ones are, in order, and the rest, which the
// save lacks. False when a saved element is not there.
template <typename Node>
bool Match(Node* first, const std::vector<Saved>& saved, std::vector<Node*>* kept, std::vector<Node*>* gone,
           std::string* why, const char* kind) {
    // One walk over both lists, so the order has to agree. Live 1, 2, 3, 4 against saved 1, 3
    // keeps 1 and 3 and puts 2 and 4 among the gone. Saved 3, 1 fails: once 3 is found, no 1 comes
    // after it.
    size_t next = 0;
    for (Node* n = first; n; n = n->next) {
        if (next < saved.size() && n->id == saved[next].id) {
            kept->push_back(n);
            ++next;
        } else {
            gone->push_back(n);
        }
    }
    if (next == saved.size()) return true;
    *why = std::string("no ") + kind + " " + std::to_string(saved[next].id) + " in this game";
    return false;
}

// The fields the file held; a field it lacks keeps its value from set-up.
template <typename T, size_t N>
void SetFields(T* node, const Saved& s, int32_t T::*const (&fields)[N]) {
    for (size_t i = 0; i < N && i < s.fields.size(); ++i) node->*fields[i] = s.fields[i];
}

void SetSprite(Sprite* sprite, const Saved& s) {
    // The live element may have no sprite, and a negative frame says that the saved one had none;
    // in both cases what is there now stays.
    if (!sprite || s.spriteFrame < 0) return;
    sprite->frame = s.spriteFrame;
    sprite->visible = s.spriteVisible;
}

// The live elements to keep and to delete. Each kept list runs parallel to its saved list, so
// buttons[i] takes the values of World's buttons[i], and objects[i] belongs to scenes[i]. The
// pointers are the engine's own, and those in the gone lists are dead after DeleteMissing.
struct Plan {
    std::vector<Button*> buttons, goneButtons;
    std::vector<Icon*> icons, goneIcons;
    std::vector<Font*> fonts, goneFonts;
    std::vector<Scene*> scenes, goneScenes;
    std::vector<std::vector<SceneObject*>> objects, goneObjects;
};

// Only reads the engine, so a refusal costs nothing. A saved element the game lacks is a failure;
// a live element the save lacks is not, and goes on a gone list or is deleted by its has flag.
// Timed texts are not matched here, as they are made anew.
bool MakePlan(const Engine* e, const World& w, Plan* p, std::string* why) {
    if (w.hasPointer && (!e->mousePointer || e->mousePointer->id != w.pointer.id)) {
        *why = "no mouse pointer " + std::to_string(w.pointer.id) + " in this game";
        return false;
    }
    if (w.hasMenu) {
        if (!e->commandMenu || e->commandMenu->id != w.menu.id) {
            *why = "no command menu " + std::to_string(w.menu.id) + " in this game";
            return false;
        }
        // Verbs have fixed places and are compared place by place. A verb that only the game has
        // is neither deleted nor set.
        for (int32_t i = 0; i < VERB_COUNT; ++i)
            if (w.hasVerb[i] && (!e->commandMenu->verbs[i] || e->commandMenu->verbs[i]->id != w.verbs[i].id)) {
                *why = "no verb " + std::to_string(w.verbs[i].id) + " in this game";
                return false;
            }
    }
    if (w.hasInventory && (!e->inventory || e->inventory->id != w.inventory.id)) {
        *why = "no inventory " + std::to_string(w.inventory.id) + " in this game";
        return false;
    }
    if (w.hasLine && (!e->commandLine || e->commandLine->id != w.line.id)) {
        *why = "no sentence line " + std::to_string(w.line.id) + " in this game";
        return false;
    }
    if (!Match(e->firstButton, w.buttons, &p->buttons, &p->goneButtons, why, "button") ||
        !Match(e->firstIcon, w.icons, &p->icons, &p->goneIcons, why, "icon") ||
        !Match(e->firstFont, w.fonts, &p->fonts, &p->goneFonts, why, "font") ||
        !Match(e->firstScene, w.scenes, &p->scenes, &p->goneScenes, why, "scene"))
        return false;
    for (size_t i = 0; i < p->scenes.size(); ++i) {
        // Both lists get an entry for every kept scene, even an empty one, so that the index stays
        // the scene's.
        p->objects.emplace_back();
        p->goneObjects.emplace_back();
        if (!Match(p->scenes[i]->firstObject, w.scenes[i].children, &p->objects.back(), &p->goneObjects.back(), why,
                   "scene object"))
            return false;
    }
    // Carried icons are looked up among the kept ones, not among all live icons, since the others
    // are about to be deleted.
    if (w.hasInventory)
        for (int32_t id : w.inventory.items) {
            bool found = false;
            for (size_t i = 0; i < p->icons.size() && !found; ++i) found = p->icons[i]->id == id;
            if (!found) {
                *why = "no icon " + std::to_string(id) + " to carry in this game";
                return false;
            }
        }
    return true;
}

// Deletes, without a word, what the save lacks: the graphics are already unloaded and
// no scene is active.
void DeleteMissing(Engine* e, const World& w, const Plan& p) {
    if (!w.hasPointer && e->mousePointer) FreeMousePointer(e);
    if (!w.hasMenu && e->commandMenu) FreeCommandMenu(e);
    for (Button* b : p.goneButtons) FreeButton(e, b);
    if (!w.hasInventory && e->inventory) FreeInventory(e);
    for (Icon* icon : p.goneIcons) {
        // An item points to its icon, so the items have to go before the icon is freed.
        DropInventoryItems(e, icon);
        FreeIcon(e, icon);
    }
    for (Font* f : p.goneFonts) FreeFont(e, f);
    if (!w.hasLine && e->commandLine) FreeCommandLine(e);
    // These are the surplus objects of kept scenes only; a scene that is gone has no entry here
    // and is handed to FreeScene whole.
    for (size_t i = 0; i < p.scenes.size(); ++i)
        for (SceneObject* o : p.goneObjects[i]) FreeSceneObject(p.scenes[i], o);
    for (Scene* s : p.goneScenes) FreeScene(s);
}

// Sets everything that needs no graphics. It relies on MakePlan having found each element, and so
// uses the engine's pointers without testing them.
void SetElements(Engine* e, const World& w, const Plan& p) {
    if (w.hasPointer) SetFields(e->mousePointer, w.pointer, kPointerFields);
    if (w.hasMenu) {
        SetFields(e->commandMenu, w.menu, kMenuFields);
        for (int32_t i = 0; i < VERB_COUNT; ++i)
            if (w.hasVerb[i]) SetFields<ImageButton>(e->commandMenu->verbs[i], w.verbs[i], kImageButtonFields);
    }
    // ImageButton is named because the element is a Button while the table belongs to its base;
    // deducing the type from both would not compile.
    for (size_t i = 0; i < p.buttons.size(); ++i) SetFields<ImageButton>(p.buttons[i], w.buttons[i], kImageButtonFields);
    for (size_t i = 0; i < p.icons.size(); ++i) SetFields(p.icons[i], w.icons[i], kIconFields);
    if (w.hasInventory) {
        SetFields(e->inventory, w.inventory, kInventoryFields);
        // Items saved as 7, 4, 2 are added as 2, 4, 7, which leaves 7 in front again.
        DropInventoryItems(e, nullptr);
        // Each added item goes first: the oldest is added first.
        for (auto id = w.inventory.items.rbegin(); id != w.inventory.items.rend(); ++id) AddInventoryIcon(e, *id);
    }
    // Texts carry no id to match by, so the present ones are cleared and the saved ones made anew.
    ClearTextOverlays(e);
    for (const Saved& t : w.texts) {
        const TextOverlay* last = e->lastText;
        // The zeros are placeholders: SetFields fills in the position, font and times straight
        // after. A changed lastText shows that a text was really added; without that test the
        // values would land on the text before it.
        AddTextOverlay(e, t.hasText ? t.text.c_str() : nullptr, 0, 0, 0, 0);
        // Out of memory the text is left out, as a command would leave it out.
        if (e->lastText != last) SetFields(e->lastText, t, kTextFields);
    }
    if (w.hasLine) {
        SetFields(e->commandLine, w.line, kLineFields);
        // The extra byte is the closing zero.
        std::memcpy(e->commandLine->text, w.line.text.c_str(), w.line.text.size() + 1);
    }
    for (size_t i = 0; i < p.scenes.size(); ++i) {
        SetFields(p.scenes[i], w.scenes[i], kSceneFields);
        for (size_t k = 0; k < p.objects[i].size(); ++k)
            SetFields(p.objects[i][k], w.scenes[i].children[k], kObjectFields);
    }
    // The saved index fits p.scenes directly, because Match kept exactly one live scene for each
    // saved one, in the same order.
    e->activeScene = w.activeScene >= 0 ? p.scenes[size_t(w.activeScene)] : nullptr;
    // Values are paired by name, so their order may change between versions. A saved name no
    // longer declared is passed over, and a declared value the save lacks keeps what it holds.
    for (const auto& [name, value] : w.values)
        for (const SavedValue& v : e->savedValues)
            if (name == v.name) *v.value = value;
}

// After the graphics are loaded again: what each sprite showed, and the palettes.
void SetSprites(Engine* e, const World& w, const Plan& p) {
    if (w.hasPointer) SetSprite(e->mousePointer->sprite, w.pointer);
    if (w.hasMenu)
        for (int32_t i = 0; i < VERB_COUNT; ++i)
            if (w.hasVerb[i]) SetSprite(e->commandMenu->verbs[i]->sprite, w.verbs[i]);
    for (size_t i = 0; i < p.buttons.size(); ++i) SetSprite(p.buttons[i]->sprite, w.buttons[i]);
    for (size_t i = 0; i < p.icons.size(); ++i) SetSprite(p.icons[i]->sprite, w.icons[i]);
    // A palette is copied only where both sides have one, so a font that gained or lost its
    // palette keeps what was loaded.
    for (size_t i = 0; i < p.fonts.size(); ++i)
        if (p.fonts[i]->bitplane.palette && !w.fonts[i].palette.empty())
            std::memcpy(p.fonts[i]->bitplane.palette, w.fonts[i].palette.data(), kPaletteBytes);
    // Only the active scene's objects get their sprites' state back; what was saved for those of
    // other scenes is not applied.
    if (e->activeScene)
        for (size_t k = 0; k < p.objects[size_t(w.activeScene)].size(); ++k)
            SetSprite(p.objects[size_t(w.activeScene)][k]->sprite, w.scenes[size_t(w.activeScene)].children[k]);
}

// The records the state's lists hold, as ReadWorld counts them.
uint64_t CountRecords(const Engine* e) {
    // Has to count exactly what ReadWorld charges to its budget: values, buttons, icons, fonts,
    // texts, scenes, their objects and carried items. The single elements, such as the pointer or
    // the menu, cost nothing on either side.
    uint64_t count = e->savedValues.size();
    auto add = [&](const auto* first) {
        for (const auto* n = first; n; n = n->next) ++count;
    };
    add(e->firstButton);
    add(e->firstIcon);
    add(e->firstFont);
    add(e->firstText);
    add(e->firstScene);
    for (const Scene* s = e->firstScene; s; s = s->next) add(s->firstObject);
    if (e->inventory) add(e->inventory->items);
    return count;
}

}  // namespace

// Replaces any earlier declaration. The engine keeps pointers to the values, read when saving and
// written when restoring, so the variables must live as long as saves are made or restored.
void DeclareSavedState(Engine* e, int32_t contentVersion, std::initializer_list<SavedValue> values) {
    e->contentSaveVersion = contentVersion;
    e->savedValues.assign(values.begin(), values.end());
}

// Refuses, with an empty result, whatever ReadWorld would not take back: overlong texts and names,
// too many records, too many bytes. Here why may be null, whereas CheckState and RestoreState
// write to it without asking.
std::vector<uint8_t> CaptureState(const Engine* e, uint32_t sinceTick, std::string* why) {
    for (const TextOverlay* t = e->firstText; t; t = t->next)
        if (t->text && std::strlen(t->text) > SAVE_MAX_TEXT) {
            if (why) *why = "a timed text is longer than " + std::to_string(SAVE_MAX_TEXT) + " characters";
            return {};
        }
    for (const SavedValue& v : e->savedValues)
        if (std::strlen(v.name) > SAVE_MAX_TEXT) {
            if (why) *why = "a saved value's name is longer than " + std::to_string(SAVE_MAX_TEXT) + " characters";
            return {};
        }
    if (CountRecords(e) > SAVE_MAX_RECORDS) {
        if (why) *why = "the game has more than " + std::to_string(SAVE_MAX_RECORDS) + " elements, texts and values";
        return {};
    }
    ByteWriter w;
    for (size_t count : kFields) PutU8(w, uint8_t(count));
    PutU32(w, sinceTick < kMaxSinceTick ? sinceTick : kMaxSinceTick);
    // The active scene is saved as its place in the list and not by id; -1 stays when none is
    // active.
    int32_t active = -1, index = 0;
    for (const Scene* s = e->firstScene; s; s = s->next, ++index)
        if (s == e->activeScene) active = index;
    PutI32(w, active);
    PutU8(w, e->mousePointer ? 1 : 0);
    if (const MousePointer* p = e->mousePointer) {
        PutI32(w, p->id);
        PutFields(w, p, kPointerFields);
        PutSprite(w, p->sprite);
    }
    PutU8(w, e->commandMenu ? 1 : 0);
    if (const CommandMenu* m = e->commandMenu) {
        PutI32(w, m->id);
        PutFields(w, m, kMenuFields);
        // Each place gets its presence byte, also an empty one, so that the reader can go through
        // VERB_COUNT places.
        for (const Verb* v : m->verbs) {
            PutU8(w, v ? 1 : 0);
            if (v) PutImageButton(w, v);
        }
    }
    PutList(w, e->firstButton, [&](const Button* b) { PutImageButton(w, b); });
    PutU8(w, e->inventory ? 1 : 0);
    if (const Inventory* inv = e->inventory) {
        PutI32(w, inv->id);
        PutFields(w, inv, kInventoryFields);
        PutList(w, inv->items, [&](const InventoryItem* item) { PutI32(w, item->icon ? item->icon->id : 0); });
    }
    PutList(w, e->firstIcon, [&](const Icon* icon) {
        PutI32(w, icon->id);
        PutFields(w, icon, kIconFields);
        PutSprite(w, icon->sprite);
    });
    PutList(w, e->firstFont, [&](const Font* f) {
        PutI32(w, f->id);
        PutU8(w, f->bitplane.palette ? 1 : 0);
        if (f->bitplane.palette) PutBytes(w, f->bitplane.palette, kPaletteBytes);
    });
    PutList(w, e->firstText, [&](const TextOverlay* t) {
        PutU8(w, t->text ? 1 : 0);
        // A missing text is written as flag 0 and an empty string, so the record keeps its shape.
        PutString(w, t->text ? t->text : "");
        PutFields(w, t, kTextFields);
    });
    PutU8(w, e->commandLine ? 1 : 0);
    if (const CommandLine* l = e->commandLine) {
        PutI32(w, l->id);
        PutFields(w, l, kLineFields);
        PutString(w, l->text);
    }
    PutList(w, e->firstScene, [&](const Scene* s) {
        PutI32(w, s->id);
        PutFields(w, s, kSceneFields);
        PutList(w, s->firstObject, [&](const SceneObject* o) {
            PutI32(w, o->id);
            PutFields(w, o, kObjectFields);
            PutSprite(w, o->sprite);
        });
    });
    // The values are a vector and not a linked list, so the count is written directly instead of
    // through PutList.
    PutU32(w, uint32_t(e->savedValues.size()));
    for (const SavedValue& v : e->savedValues) {
        PutString(w, v.name);
        PutI32(w, *v.value);
    }
    // The size is known only once everything is written, so this check comes last.
    if (w.bytes.size() > SAVE_MAX_STATE_BYTES) {
        if (why) *why = "the game's state is larger than " + std::to_string(SAVE_MAX_STATE_BYTES >> 20) + " MB";
        return {};
    }
    return std::move(w.bytes);
}

// Brings an older state to the present layout in place. A version 1 state gains nine bytes in
// front, one count for each kind; version 2 stays as it is. It must run just once for a state,
// because a second run would put the counts in again. An unknown version is refused with the state
// unchanged.
bool MigrateState(uint32_t fromVersion, std::vector<uint8_t>* state) {
    if (fromVersion == 0 || fromVersion > SAVE_FORMAT_VERSION) return false;
    // Version 1 wrote no field counts: they were those of its time.
    if (fromVersion == 1) state->insert(state->begin(), std::begin(kVersion1Fields), std::end(kVersion1Fields));
    return true;
}

// Runs the same two checks as RestoreState and drops the plan. True means that a restore of these
// bytes would not be refused while the engine's elements stay the same.
bool CheckState(const Engine* e, const uint8_t* bytes, size_t size, std::string* why) {
    World w;
    Plan p;
    if (!ReadWorld(bytes, size, &w)) {
        *why = "the state is damaged";
        return false;
    }
    return MakePlan(e, w, &p, why);
}

bool RestoreState(Engine* e, const uint8_t* bytes, size_t size, std::string* why) {
    World w;
    if (!ReadWorld(bytes, size, &w)) {
        *why = "the state is damaged";
        return false;
    }
    Plan p;
    if (!MakePlan(e, w, &p, why)) return false;
    // Raised only after the last point that can refuse, so no early return leaves it set.
    e->restoring = 1;
    // With the devices down no graphics are unloaded or loaded, and the saved sprite states and
    // palettes are not applied.
    const bool up = e->devicesUp != 0;
    if (up) {
        UnloadSceneGraphics(e);
        UnloadGlobalGraphics(e);
    }
    // The active scene may be among those about to be deleted, so the pointer is cleared first;
    // SetElements sets it again.
    e->activeScene = nullptr;
    DeleteMissing(e, w, p);
    SetElements(e, w, p);
    if (up) {
        // Loading comes after SetElements because LoadSceneGraphics is given only the engine, so
        // activeScene must stand by then. SetSprites comes last, or the loading could replace the
        // frames it sets.
        LoadGlobalGraphics(e);
        LoadSceneGraphics(e);
        LayoutInventory(e);
        SetSprites(e, w, p);
    }
    // Puts the last tick as far back as it was when saving, so the running tick goes on where it
    // stopped: at time 50000 with 12 ms saved, it becomes 49988. A wrap below zero does no harm to
    // later unsigned differences.
    e->lastTickTime = WIN_GetTime() - w.sinceTick;
    e->shownPicture.clear();
    e->restoring = 0;
    return true;
}
