/*
 * Turns an XML description into object trees in two stages. Parse checks the size and the single
 * root, and ReadNode fills a tree of PrefabNode data; an error there refuses the whole
 * description. MakeTemplate wraps that tree in a build step, and Build walks it once per copy,
 * looking component types up in PrefabRegistry as it goes. Factories and the rect transform maker
 * are therefore needed by the time a copy is built, not when the text is parsed. The readers in
 * prefab_fields turn a component's text fields into typed values.
 */
#include "engine/prefab/Prefab.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/text/XmlDocument.h"

namespace engine {
namespace {

struct Registry {
    std::unordered_map<std::string, PrefabComponentFactory> factories;
    PrefabRegistry::TransformMaker rectMaker;
};

// Constructed on first use, so registering from another file's static initialiser works whatever
// order the files are initialised in.
Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Empty parts are dropped, so extra spaces around or between the words do not change the count
// that the vector and colour parsers check.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    for (auto& part : Split(text, ' '))
        if (!part.empty()) out.push_back(part);
    return out;
}

// Reads one <object> element and what lies below it.
bool ReadNode(const XmlNode& element, PrefabNode& out, int depth, int& nodes, const PrefabLimits& limits,
              std::string& error) {
    // Parse starts the root at depth 1, so with a limit of 64 the 64th level is read and the 65th
    // refused. The check comes before any recursion and so bounds the stack used here and later in
    // Build.
    if (depth > limits.maxDepth) {
        error = "objects nest deeper than " + std::to_string(limits.maxDepth);
        return false;
    }
    // One counter is passed by reference through the whole recursion, so it limits the total
    // across all branches rather than the children of one object.
    if (++nodes > limits.maxNodes) {
        error = "more than " + std::to_string(limits.maxNodes) + " objects";
        return false;
    }
    auto name = element.Attribute("name");
    if (!name || name->empty()) {
        error = "an object without a name";
        return false;
    }
    out.name = *name;
    const std::string where = "object '" + out.name + "': ";
    if (auto tag = element.Attribute("tag")) out.tag = *tag;
    if (auto layer = element.Attribute("layer")) {
        auto v = ParseInt(*layer);
        if (!v || *v < 0 || *v > 31) {
            error = where + "layer must be 0 to 31, not '" + *layer + "'";
            return false;
        }
        out.layer = *v;
    }
    if (auto active = element.Attribute("active")) {
        auto v = prefab_fields::ParseBool(*active);
        if (!v) {
            error = where + "active must be true or false";
            return false;
        }
        out.active = *v;
    }
    if (auto rect = element.Attribute("rect")) out.rect = prefab_fields::ParseBool(*rect).value_or(false);
    if (auto p = element.Attribute("position")) {
        auto v = prefab_fields::ParseVector3(*p);
        if (!v) {
            error = where + "position must be 'x y' or 'x y z', not '" + *p + "'";
            return false;
        }
        out.position = *v;
    }
    if (auto r = element.Attribute("rotation")) {
        auto v = ParseFloat(*r);
        if (!v) {
            error = where + "rotation must be a number of degrees";
            return false;
        }
        out.rotation = *v;
    }
    if (auto s = element.Attribute("scale")) {
        auto v = prefab_fields::ParseVector3(*s);
        if (!v) {
            error = where + "scale must be 'x y' or 'x y z'";
            return false;
        }
        // With two numbers ParseVector3 leaves z at the vector's own default; a scale takes 1
        // instead, so "2 3" becomes 2, 3, 1.
        if (Words(*s).size() == 2) v->z = 1;
        out.scale = *v;
    }
    for (const XmlNode& child : element.Children()) {
        const std::string kind = child.Name();
        if (kind == "component") {
            PrefabComponent c;
            for (auto& [key, value] : child.Attributes()) {
                // The type is kept out of the fields, so Field("type") finds nothing in a parsed
                // component.
                if (key == "type")
                    c.type = value;
                else
                    c.fields.emplace(key, value);
            }
            if (c.type.empty()) {
                error = where + "a component without a type";
                return false;
            }
            out.components.push_back(std::move(c));
        } else if (kind == "object") {
            // The child is filled in place. The recursion adds only to the new node's own vectors,
            // so the reference to back() stays valid throughout. After a failure the tree is left
            // half filled, and Parse discards it.
            out.children.emplace_back();
            if (!ReadNode(child, out.children.back(), depth + 1, nodes, limits, error)) return false;
        } else {
            error = where + "unknown element <" + kind + ">";
            return false;
        }
    }
    return true;
}

// Fills an object that already exists. Its name and kind of transform are fixed at creation, by
// the template for the root and by CreateChildWith below for the others, so only the remaining
// properties are set here.
void Build(GameObject& object, const PrefabNode& node, PrefabContext& context) {
    object.SetTag(node.tag);
    object.SetLayer(node.layer);
    Transform* t = object.transform();
    t->SetLocalPosition(node.position);
    t->SetLocalRotation(node.rotation);
    t->SetLocalScale(node.scale);
    // Components are made in document order and before the children, so a factory cannot yet find
    // the objects described below its own.
    for (const PrefabComponent& c : node.components) {
        const PrefabComponentFactory* factory = PrefabRegistry::Find(c.type);
        if (!factory) {
            Log::Warning("Picture data (" + context.assets().Describe() + "): object '" + node.name +
                         "' has a component of unknown type '" + c.type + "'; left out");
            // An unknown type costs only that component; the object, its other components and its
            // children are still built.
            continue;
        }
        (*factory)(object, c, context);
    }
    for (const PrefabNode& child : node.children) {
        GameObject* made = object.CreateChildWith(child.name, PrefabRegistry::MakeTransform(child.rect));
        Build(*made, child, context);
    }
    // Deactivate last so that the whole subtree is built before anything decides to wake.
    if (!node.active) object.SetActive(false);
}

}  // namespace

const std::string* PrefabComponent::Field(std::string_view name) const {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

// Registering a type again replaces its earlier factory.
void PrefabRegistry::Register(std::string type, PrefabComponentFactory factory) {
    TheRegistry().factories[std::move(type)] = std::move(factory);
}

void PrefabRegistry::SetRectTransformMaker(TransformMaker maker) { TheRegistry().rectMaker = std::move(maker); }

// Without an installed maker a UI object still gets a plain Transform, after a warning, so the
// result does not depend on the UI module being set up.
std::unique_ptr<Transform> PrefabRegistry::MakeTransform(bool rect) {
    if (rect && TheRegistry().rectMaker) return TheRegistry().rectMaker();
    if (rect) Log::Warning("Picture data asks for a UI object, but no rect transform kind is installed");
    return std::make_unique<Transform>();
}

// The pointer leads into the map. Later registrations of other types do not move the entry, but
// registering the same type again changes the factory behind it.
const PrefabComponentFactory* PrefabRegistry::Find(std::string_view type) {
    auto& f = TheRegistry().factories;
    auto it = f.find(std::string(type));
    return it == f.end() ? nullptr : &it->second;
}

// The reason is written only on failure, and only if the caller passed a place for it.
std::optional<Prefab> Prefab::Parse(std::string_view xml, std::string* error, const PrefabLimits& limits) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<Prefab> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Checked before the XML parser runs, so an oversized text costs no parsing.
    if (xml.size() > limits.maxBytes) return fail("the description is larger than " + std::to_string(limits.maxBytes) + " bytes");
    auto doc = XmlDocument::Parse(xml, &why);
    if (!doc) return fail("not XML: " + why);
    XmlNode top = doc->Root();
    if (top.Name() != "prefab") return fail("the root element is <" + top.Name() + ">, not <prefab>");
    auto objects = top.Children("object");
    if (objects.size() != 1) return fail("a description holds exactly one root <object>");
    auto node = std::make_shared<PrefabNode>();
    int count = 0;
    if (!ReadNode(objects.front(), *node, 1, count, limits, why)) return fail(why);
    Prefab p;
    p.root_ = std::move(node);
    return p;
}

// The build step captures the shared tree and the assets rather than this Prefab, so the template
// stays usable after the Prefab is gone and no node is copied.
TemplateRef Prefab::MakeTemplate(std::shared_ptr<PrefabAssets> assets) const {
    auto root = root_;
    auto tmpl = std::make_shared<Template>();
    tmpl->name = root->name;
    // The root's transform kind has to be settled in the template, because Build receives an
    // object that already has its transform.
    if (root->rect) tmpl->makeTransform = [] { return PrefabRegistry::MakeTransform(true); };
    tmpl->build = [root, assets](GameObject& object) {
        // Each copy gets a fresh context: what factories put in Cached is shared within one copy,
        // while Shared reaches the assets and lasts across copies.
        PrefabContext context(assets);
        Build(object, *root, context);
    };
    return tmpl;
}

GameObject* Prefab::Instantiate(std::shared_ptr<PrefabAssets> assets, GameObject* parent) const {
    return Engine::Current().Instantiate(*MakeTemplate(std::move(assets)), parent);
}

namespace prefab_fields {

// The match is exact and case-sensitive: "True" or "yes" gives none.
std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Accepts two or three numbers; with two, z keeps the default of Vector3. One unreadable word
// rejects the whole text.
std::optional<Vector3> ParseVector3(std::string_view text) {
    auto words = Words(text);
    if (words.size() != 2 && words.size() != 3) return std::nullopt;
    Vector3 v;
    float* parts[3] = {&v.x, &v.y, &v.z};
    for (size_t i = 0; i < words.size(); ++i) {
        auto f = ParseFloat(words[i]);
        if (!f) return std::nullopt;
        *parts[i] = *f;
    }
    return v;
}

std::optional<Vector2> ParseVector2(std::string_view text) {
    auto words = Words(text);
    if (words.size() != 2) return std::nullopt;
    auto x = ParseFloat(words[0]), y = ParseFloat(words[1]);
    if (!x || !y) return std::nullopt;
    return Vector2{*x, *y};
}

// The fourth number starts at 1, so "1 0.5 0" gives an alpha of 1. Values are not clamped to a
// range.
std::optional<Color> ParseColour(std::string_view text) {
    auto words = Words(text);
    if (words.size() != 3 && words.size() != 4) return std::nullopt;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < words.size(); ++i) {
        auto f = ParseFloat(words[i]);
        if (!f) return std::nullopt;
        v[i] = *f;
    }
    return Color{v[0], v[1], v[2], v[3]};
}

namespace {
// Returns none both for an absent field and for a malformed one, but logs only the malformed one,
// so a factory can treat fields as optional without filling the log.
template <class T, class F>
std::optional<T> Read(const PrefabComponent& c, std::string_view name, F parse, const char* what) {
    const std::string* raw = c.Field(name);
    if (!raw) return std::nullopt;
    auto v = parse(*raw);
    if (!v)
        Log::Warning("Picture data: " + c.type + "." + std::string(name) + " must be " + what + ", not '" + *raw + "'");
    return v;
}
}  // namespace

std::optional<float> Float(const PrefabComponent& c, std::string_view name) {
    return Read<float>(c, name, [](std::string_view s) { return ParseFloat(s); }, "a number");
}
std::optional<int> Int(const PrefabComponent& c, std::string_view name) {
    return Read<int>(c, name, [](std::string_view s) { return ParseInt(s); }, "a whole number");
}
std::optional<bool> Bool(const PrefabComponent& c, std::string_view name) {
    return Read<bool>(c, name, ParseBool, "true or false");
}
std::optional<Vector2> Vec2(const PrefabComponent& c, std::string_view name) {
    return Read<Vector2>(c, name, ParseVector2, "'x y'");
}
std::optional<Vector3> Vec3(const PrefabComponent& c, std::string_view name) {
    return Read<Vector3>(c, name, ParseVector3, "'x y z'");
}
std::optional<Color> Colour(const PrefabComponent& c, std::string_view name) {
    return Read<Color>(c, name, ParseColour, "'r g b' or 'r g b a'");
}
// An empty field comes back as an empty string, distinct from none for an absent field.
std::optional<std::string> Text(const PrefabComponent& c, std::string_view name) {
    const std::string* raw = c.Field(name);
    return raw ? std::optional<std::string>(*raw) : std::nullopt;
}

}  // namespace prefab_fields
}  // namespace engine
