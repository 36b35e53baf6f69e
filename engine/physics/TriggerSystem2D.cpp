/*
 * Compares the collider pairs that overlap now with a remembered contact list and turns the
 * difference into exit, enter and stay reports. Step runs that comparison for a whole pass,
 * ColliderDisabled ends one collider's contacts between or during passes, and ColliderGone drops
 * them silently. All of them work on one process-wide State. The list is changed before the
 * matching report goes out, so a handler that calls back in finds it up to date and an exit is not
 * sent twice.
 */
#include "engine/physics/TriggerSystem2D.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TriggerHandler2D.h"

namespace engine {
namespace {

using Key = std::pair<const BoxCollider2D*, const BoxCollider2D*>;

// The lower address goes first, so (a, b) and (b, a) give the same key and a pair is found
// whichever way round it was stored.
Key KeyOf(const BoxCollider2D* a, const BoxCollider2D* b) { return a < b ? Key{a, b} : Key{b, a}; }

// Ids count up and are not reused, so a loop can hold ids while handlers add or erase contacts,
// which would invalidate pointers and iterators into the vector.
struct Contact {
    uint64_t id;
    BoxCollider2D* a;
    BoxCollider2D* b;
    Key key() const { return KeyOf(a, b); }
};

// Ties the pass to one engine: the engine's callback owns the token, so it expires with that
// engine and the next engine gets its own hook, even if it lands at the same address.
struct Hook {
    Engine* engine = nullptr;
};

struct State {
    std::vector<Contact> contacts;  // in the order they began
    uint64_t nextId = 1;
    // Weak on purpose: a strong reference here would keep the token alive after its engine dropped
    // the callback, and the next engine could look already hooked.
    std::weak_ptr<Hook> hook;
    bool stepping = false;
};

State& S() {
    static State state;
    return state;
}

enum class Report { Enter, Stay, Exit };

const char* NameOf(Report r) {
    switch (r) {
        case Report::Enter: return "OnTriggerEnter2D";
        case Report::Stay: return "OnTriggerStay2D";
        case Report::Exit: return "OnTriggerExit2D";
    }
    return "";
}

// Reports to every handler on self's object, checking before each call that both colliders
// are still there: an earlier handler may have destroyed either.
void ReportTo(Report report, const Ref<BoxCollider2D>& self, const Ref<BoxCollider2D>& other) {
    if (!self || !other) return;
    // A snapshot of handles, because a handler may add or remove components on this object. One
    // destroyed meanwhile reads as null, fails the cast below and is skipped; one added meanwhile
    // doesn't hear this report.
    std::vector<Ref<Component>> components;
    for (const auto& c : self->gameObject()->components()) components.emplace_back(c.get());
    for (const auto& ref : components) {
        if (!self || !other) return;
        Component* component = ref.get();
        auto* handler = dynamic_cast<TriggerHandler2D*>(component);
        if (!handler) continue;
        // An exception is logged and swallowed, so the other handlers still hear the report and
        // the pass goes on.
        try {
            switch (report) {
                case Report::Enter: handler->OnTriggerEnter2D(*other); break;
                case Report::Stay: handler->OnTriggerStay2D(*other); break;
                case Report::Exit: handler->OnTriggerExit2D(*other); break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + NameOf(report) + " of '" + component->name() + "': " + e.what());
        } catch (...) {
            Log::Error(std::string("Unknown exception in ") + NameOf(report) + " of '" + component->name() + "'");
        }
    }
}

void ReportBoth(Report report, BoxCollider2D* a, BoxCollider2D* b) {
    // Both handles exist before the first report, so if a's handlers destroy either collider, b's
    // half is dropped.
    const Ref<BoxCollider2D> ra(a), rb(b);
    ReportTo(report, ra, rb);
    ReportTo(report, rb, ra);
}

const Contact* FindById(uint64_t id) {
    for (const Contact& c : S().contacts)
        if (c.id == id) return &c;
    return nullptr;
}

// Copies the contact out before erasing it, since the caller still needs the pair for its report.
// False means a handler already ended this contact, and the caller then sends no second exit.
bool RemoveById(uint64_t id, Contact& removed) {
    auto& list = S().contacts;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != id) continue;
        removed = *it;
        list.erase(it);
        return true;
    }
    return false;
}

bool HasContact(const Key& key) {
    for (const Contact& c : S().contacts)
        if (c.key() == key) return true;
    return false;
}

// The pairs that overlap now, in the order of the colliders' registration.
std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> OverlappingPairs() {
    const auto& colliders = Physics2D::registeredColliders();
    struct Entry {
        BoxCollider2D* collider;
        Bounds box;
    };
    std::vector<Entry> entries;
    entries.reserve(colliders.size());
    for (BoxCollider2D* c : colliders) entries.push_back({c, c->bounds()});
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> pairs;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Starting at i + 1 visits each pair once and never pairs a collider with itself: 4
        // colliders give 6 tests.
        for (size_t j = i + 1; j < entries.size(); ++j) {
            BoxCollider2D* a = entries[i].collider;
            BoxCollider2D* b = entries[j].collider;
            if (!a->isTrigger() && !b->isTrigger()) continue;
            if (a->gameObject() == b->gameObject()) continue;
            // The boxes around the corners first: most pairs are far apart.
            const Vector3 alo = entries[i].box.min(), ahi = entries[i].box.max();
            const Vector3 blo = entries[j].box.min(), bhi = entries[j].box.max();
            // Touching edges don't count: a box spanning x 0 to 2 and one spanning 2 to 5 give 2
            // <= 2 and are skipped.
            if (ahi.x <= blo.x || bhi.x <= alo.x || ahi.y <= blo.y || bhi.y <= alo.y) continue;
            if (a->Overlaps(*b)) pairs.emplace_back(a, b);
        }
    }
    return pairs;
}

}  // namespace

void TriggerSystem2D::Step() {
    State& s = S();
    if (s.stepping) return;  // a handler asking for a pass inside one
    s.stepping = true;
    // Clears the flag however Step is left, an exception included; a flag left set would turn
    // every later pass into a no-op.
    struct Done {
        ~Done() { S().stepping = false; }
    } done;

    const auto pairs = OverlappingPairs();
    std::set<Key> now;
    for (const auto& [a, b] : pairs) now.insert(KeyOf(a, b));
    // Handles taken before any report: a handler may destroy a collider of a pair not yet seen.
    std::vector<std::pair<Ref<BoxCollider2D>, Ref<BoxCollider2D>>> fresh;
    for (const auto& [a, b] : pairs)
        if (!HasContact(KeyOf(a, b))) fresh.emplace_back(a, b);

    // Ids are collected first because an exit handler may change the list while it is being
    // walked.
    std::vector<uint64_t> ended;
    for (const Contact& c : s.contacts)
        if (!now.count(c.key())) ended.push_back(c.id);
    for (uint64_t id : ended) {
        Contact gone{};
        if (RemoveById(id, gone)) ReportBoth(Report::Exit, gone.a, gone.b);
    }

    for (const auto& [ra, rb] : fresh) {
        BoxCollider2D* a = ra.get();
        BoxCollider2D* b = rb.get();
        // Earlier reports in this pass may have destroyed or disabled a collider. A contact added
        // for an unregistered one would miss the exit that disabling sends.
        if (!a || !b || !a->isRegistered() || !b->isRegistered() || HasContact(KeyOf(a, b))) continue;
        // Added before the enter report, so a handler that disables a collider in response finds
        // the contact listed and its exit follows.
        s.contacts.push_back({s.nextId++, a, b});
        ReportBoth(Report::Enter, a, b);
    }

    // Taken after the enters, so a new pair gets its first stay in the same pass. Each id is
    // looked up again because a stay handler may end contacts further on.
    std::vector<uint64_t> current;
    for (const Contact& c : s.contacts) current.push_back(c.id);
    for (uint64_t id : current)
        if (const Contact* c = FindById(id)) {
            // Copied out first: c points into the vector and may dangle once a handler changes it.
            BoxCollider2D* a = c->a;
            BoxCollider2D* b = c->b;
            ReportBoth(Report::Stay, a, b);
        }
}

int TriggerSystem2D::contactCount() { return static_cast<int>(S().contacts.size()); }

bool TriggerSystem2D::InContact(const BoxCollider2D& a, const BoxCollider2D& b) { return HasContact(KeyOf(&a, &b)); }

std::vector<BoxCollider2D*> TriggerSystem2D::ContactsOf(const BoxCollider2D& collider) {
    std::vector<BoxCollider2D*> out;
    for (const Contact& c : S().contacts) {
        if (c.a == &collider) out.push_back(c.b);
        else if (c.b == &collider) out.push_back(c.a);
    }
    return out;
}

void TriggerSystem2D::ColliderEnabled(BoxCollider2D* /*collider*/) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    State& s = S();
    // A live token for another engine doesn't count, so the current engine still gets its own
    // callback.
    if (auto hook = s.hook.lock(); hook && hook->engine == engine) return;
    auto hook = std::make_shared<Hook>(Hook{engine});
    s.hook = hook;
    // The lambda's copy of hook keeps the token alive, though the body never reads it; without the
    // capture each enabled collider would add another callback.
    engine->AddFrameCallback(FramePhase::AfterUpdate, [hook] { TriggerSystem2D::Step(); });
}

// May run inside a report during Step. Removing by id lets nested calls share the work: whichever
// removes a contact first reports its exit.
void TriggerSystem2D::ColliderDisabled(BoxCollider2D* collider) {
    std::vector<uint64_t> ids;
    for (const Contact& c : S().contacts)
        if (c.a == collider || c.b == collider) ids.push_back(c.id);
    for (uint64_t id : ids) {
        Contact gone{};
        if (RemoveById(id, gone)) ReportBoth(Report::Exit, gone.a, gone.b);
    }
}

// Compares addresses without following them. The list holds raw pointers, so entries have to go
// before the collider's memory does.
void TriggerSystem2D::ColliderGone(BoxCollider2D* collider) {
    std::erase_if(S().contacts, [collider](const Contact& c) { return c.a == collider || c.b == collider; });
}

}  // namespace engine
