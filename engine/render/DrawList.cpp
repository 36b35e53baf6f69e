/*
 * Records drawing as an ordered list of commands over one shared vertex array and one shared index
 * array. Quads and triangles get their command from BatchFor, which notes where the arrays end, so
 * it has to be called before the geometry is appended. Repeating quads are cut into pieces that
 * each lie within one texture repeat and then go through AddQuad. Reset empties everything for the
 * next recording.
 */
#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// The comparison is exact, with y pointing down. Mirrored or zero-sized quads fail it, which is
// why AddQuad first puts flipped corners back in order.
bool AxisAligned(const std::array<Vector2, 4>& c) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[0].x < c[1].x &&
           c[0].y < c[3].y;
}

// A point of the parallelogram spanned from corner 0 along the top edge (s) and down the left
// edge (t).
Vector2 At(const std::array<Vector2, 4>& c, float s, float t) {
    return c[0] + (c[1] - c[0]) * s + (c[3] - c[0]) * t;
}

// Cut points of one axis: the fractions of the quad at which the texture coordinate crosses a
// whole number, with the coordinates on either side brought into 0..1.
struct Piece {
    float from, to;    // fraction of the quad
    float uvFrom, uvTo;
};

// For 0.5 to 2.25 the cuts fall at 1 and 2, giving quad fractions 0 to 0.286, 0.286 to 0.857 and
// 0.857 to 1, with coordinates 0.5 to 1, 0 to 1 and 0 to 0.25.
std::vector<Piece> Cut(float a, float b) {
    std::vector<Piece> pieces;
    // A constant coordinate has no span to divide by, so it becomes one piece.
    if (a == b) {
        const float f = a - std::floor(a);
        pieces.push_back({0, 1, f, f});
        return pieces;
    }
    const bool forward = b > a;
    const float lo = forward ? a : b, hi = forward ? b : a;
    // Each whole step of texture space between lo and hi is one piece.
    float start = lo;
    // The small tolerance keeps rounding from adding a sliver at the end or assigning a start just
    // short of a whole number to the previous cell.
    while (start < hi - 1e-6f) {
        const float cell = std::floor(start + 1e-6f);
        const float end = std::min(hi, cell + 1);
        const float f0 = (start - lo) / (hi - lo), f1 = (end - lo) / (hi - lo);
        const float u0 = start - cell, u1 = end - cell;
        if (forward)
            pieces.push_back({f0, f1, u0, u1});
        else
            pieces.push_back({1 - f0, 1 - f1, u0, u1});
        start = end;
        if (pieces.size() > 64) break;  // a tiling that large is a mistake; stop cutting
    }
    return pieces;
}

}  // namespace

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    target_.reset();
}

void DrawList::SetTarget(std::shared_ptr<RenderTexture> target) {
    Command c;
    c.kind = Kind::SetTarget;
    // The command shares ownership, so the texture stays alive while the command is in the list.
    c.target = target;
    target_ = std::move(target);
    commands_.push_back(std::move(c));
}

void DrawList::Fill(PixelRect area, Color32 color) {
    Command c;
    c.kind = Kind::Fill;
    c.rect = area;
    c.color = color;
    commands_.push_back(std::move(c));
}

void DrawList::SetClip(const PixelRect* clip) {
    Command c;
    c.kind = Kind::SetClip;
    c.clip = clip != nullptr;
    if (clip) c.rect = *clip;
    commands_.push_back(std::move(c));
}

// Only the last command can be extended, which keeps the draw order: a fill, clip or target change
// in between starts a new batch. Upright quads always get their own command. The returned
// reference is valid only until another command is added.
DrawList::Command& DrawList::BatchFor(const std::shared_ptr<Texture>& texture, BlendMode blend, bool quad) {
    if (!quad && !commands_.empty()) {
        Command& last = commands_.back();
        if (last.kind == Kind::Triangles && !last.quad && last.texture == texture && last.blend == blend) return last;
    }
    Command c;
    c.kind = Kind::Triangles;
    c.texture = texture;
    c.blend = blend;
    c.quad = quad;
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    commands_.push_back(std::move(c));
    return commands_.back();
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& given, UvBox uv,
                       Color32 color, BlendMode blend) {
    // Without blending even a transparent quad replaces what is below, so it is kept.
    if (color.a == 0 && blend != BlendMode::None) return;
    // A mirrored picture (the level flipped to scale (-1, 1)) is still an upright rectangle:
    // put its corners back in reading order and mirror the texture coordinates instead.
    std::array<Vector2, 4> corners = given;
    if (corners[0].y == corners[1].y && corners[0].x > corners[1].x && corners[0].x == corners[3].x) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
        std::swap(uv.u0, uv.u1);
    }
    // Tested on the corners as the horizontal step left them, so a quad flipped both ways is put
    // right by both steps.
    if (corners[0].x == corners[3].x && corners[0].y > corners[3].y && corners[0].y == corners[1].y) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
        std::swap(uv.v0, uv.v1);
    }
    Command& batch = BatchFor(texture, blend, AxisAligned(corners));
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({corners[0].x, corners[0].y, color, uv.u0, uv.v0});
    vertices_.push_back({corners[1].x, corners[1].y, color, uv.u1, uv.v0});
    vertices_.push_back({corners[2].x, corners[2].y, color, uv.u1, uv.v1});
    vertices_.push_back({corners[3].x, corners[3].y, color, uv.u0, uv.v1});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    batch.indexCount += 6;
}

void DrawList::AddRepeatingQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners,
                                UvBox uv, Color32 color, BlendMode blend) {
    auto inside = [](float a, float b) { return std::min(a, b) >= 0 && std::max(a, b) <= 1; };
    if (inside(uv.u0, uv.u1) && inside(uv.v0, uv.v1)) {
        AddQuad(texture, corners, uv, color, blend);
        return;
    }
    // Every column is paired with every row: u from 0 to 3 and v from 0 to 2 give six quads.
    for (const Piece& pu : Cut(uv.u0, uv.u1)) {
        for (const Piece& pv : Cut(uv.v0, uv.v1)) {
            // The edges are put in ascending order and the coordinates swapped to match, so a
            // backwards texture is mirrored through its coordinates, not its corners.
            const float s0 = std::min(pu.from, pu.to), s1 = std::max(pu.from, pu.to);
            const float t0 = std::min(pv.from, pv.to), t1 = std::max(pv.from, pv.to);
            // Texture coordinates at the piece's left/right and top/bottom edges.
            const float uLeft = pu.from <= pu.to ? pu.uvFrom : pu.uvTo, uRight = pu.from <= pu.to ? pu.uvTo : pu.uvFrom;
            const float vTop = pv.from <= pv.to ? pv.uvFrom : pv.uvTo, vBottom = pv.from <= pv.to ? pv.uvTo : pv.uvFrom;
            AddQuad(texture, {At(corners, s0, t0), At(corners, s1, t0), At(corners, s1, t1), At(corners, s0, t1)},
                    {uLeft, vTop, uRight, vBottom}, color, blend);
        }
    }
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& vertices,
                            const std::vector<uint32_t>& indices, BlendMode blend) {
    if (indices.empty()) return;
    Command& batch = BatchFor(texture, blend, false);
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Incoming indices count from the caller's first vertex; adding base makes them point into the
    // shared array.
    for (uint32_t i : indices) indices_.push_back(base + i);
    batch.indexCount += static_cast<uint32_t>(indices.size());
}

}  // namespace engine
