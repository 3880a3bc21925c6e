#include <algorithm>
#include <span>

#include "gui/guiengine.h"
#include "render/image.h"
#include "shell/ogl.h"

namespace {

const char* const backgroundtag = "GUI-BACKGROUND";
const char* const curtaintag = "GUI-LOWECURTAIN";
const char* const buttontag = "GUI-STAT0BUTTON";

const CVector4f opaquewhite(1.0f, 1.0f, 1.0f, 1.0f);
const CVector4f buttonwhite(1.0f, 1.0f, 1.0f, 0.8f);

// A quad's rectangle, corners in the order right-top, left-top, left-bottom, right-bottom.
void place(CGuiQuad& q, float left, float right, float bottom, float top, float z, const CVector4f& colour)
{
    q.corners = {CVector3f(right, top, z), CVector3f(left, top, z), CVector3f(left, bottom, z),
                 CVector3f(right, bottom, z)};
    q.quadcolour = colour;
}

// Main buttons stand in one column, each row lower and later to slide than the last.
struct ButtonRow {
    float bottom;
    float top;
    std::uint32_t delay;
};
constexpr ButtonRow buttonrows[] = {
    {0.83333f, 0.91666f, 0},   {0.71666f, 0.8f, 100},     {0.6f, 0.68333f, 200},
    {0.48333f, 0.56666f, 300}, {0.36666f, 0.45f, 400},    {0.25f, 0.33333f, 500},
};

// Panel buttons sit on the curtain in four columns.
struct Column {
    float left;
    float right;
};
constexpr Column columnA{0.0625f, 0.1875f};
constexpr Column columnB{0.2125f, 0.3375f};
constexpr Column columnC{0.3625f, 0.4875f};
constexpr Column columnD{0.5125f, 0.6375f};
constexpr Column fourbuttons[] = {columnA, columnB, columnC, columnD};  // OK, Cancel, up, down
constexpr Column exitbuttons[] = {columnA, columnB};                    // OK, Cancel
constexpr Column aboutbuttons[] = {columnA, columnC, columnD};          // close, up, down

} // namespace

void CGuiEngine::addguitexture(CGuiQuad& quad, const std::string& path, const std::string& tag, ImagesRead* read)
{
    const auto found = std::find_if(guimaps_vec.begin(), guimaps_vec.end(),
                                    [&](const CMaps& entry) { return entry.path == path; });
    if (found != guimaps_vec.end()) {
        // A path that failed once keeps texture 0 without a second try or box.
        quad.unique_textid_vec.push_back(found->texid);
        return;
    }
    guimaps_vec.emplace_back(path, tag);
    CMaps& entry = guimaps_vec.back();
    ImageRead* ahead = nullptr;
    if (read) {
        const auto found = std::find_if(read->begin(), read->end(), [&](const auto& r) { return r.first == path; });
        if (found != read->end())
            ahead = &found->second;
    }
    createtexture(entry, ahead ? takeimage(entry.path, std::move(*ahead)) : loadimage(entry.path));
    quad.unique_textid_vec.push_back(entry.texid);
}

void CGuiEngine::loadgui(const CImageLists& images, ImagesRead read)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;

    // A group takes as many paths as it has quads; extra paths are ignored.
    auto textures = [&](std::span<CGuiQuad> quads, const std::vector<std::string>& paths, const char* tag) {
        const std::size_t n = std::min(quads.size(), paths.size());
        for (std::size_t j = 0; j < n; ++j)
            addguitexture(quads[j], paths[j], tag, &read);
        return n;
    };
    auto mainbuttons = [&](std::span<CGuiQuad> quads, const std::vector<std::string>& paths) {
        const std::size_t n = textures(quads, paths, buttontag);
        for (std::size_t j = 0; j < n; ++j) {
            CGuiQuad& q = quads[j];
            q.openmotion = CVector3f(-0.4f * W, 0.0f, 0.0f);
            q.closemotion = CVector3f(0.4f * W, 0.0f, 0.0f);
            place(q, 0.40625f * W, 0.59375f * W, buttonrows[j].bottom * H, buttonrows[j].top * H, 0.5f, buttonwhite);
            q.motiondelay = buttonrows[j].delay;
        }
    };
    auto panelbuttons = [&](std::span<CGuiQuad> quads, const std::vector<std::string>& paths,
                            std::span<const Column> columns) {
        const std::size_t n = textures(quads, paths, buttontag);
        for (std::size_t j = 0; j < n; ++j)
            place(quads[j], columns[j].left * W, columns[j].right * W, 0.08333f * H, 0.16666f * H, 0.5f, buttonwhite);
    };

    // The order of these steps is the order of the texture table and of any error boxes.
    addguitexture(panel_quad, images.panel, backgroundtag, &read);

    background_quad.unique_textid_vec.reserve(images.background.size());
    for (const std::string& path : images.background)
        addguitexture(background_quad, path, backgroundtag, &read);
    place(background_quad, 0.0f, W, 0.0f, H, 0.0f, opaquewhite);

    addguitexture(curtain_quad, images.curtain, curtaintag, &read);
    place(curtain_quad, 0.0f, W, 0.0f, 0.16666f * H, 1.0f, opaquewhite);

    mainbuttons(titlebutton_quads, images.titlebuttons);
    mainbuttons(ingamebutton_quads, images.ingamebuttons);

    panelbuttons(loadbutton_quads, images.titleload, fourbuttons);
    panelbuttons(ingameloadbutton_quads, images.ingameload, fourbuttons);

    loadlevellist();

    panelbuttons(optionsbutton_quads, images.titleoptions, fourbuttons);
    panelbuttons(ingameoptionsbutton_quads, images.ingameoptions, fourbuttons);

    // One decrease and one increase arrow, copied to every option row; the rows place
    // them by translation, so their corners stay at the origin.
    addguitexture(resolutionleft_quad, images.decreasearrow, curtaintag, &read);
    place(resolutionleft_quad, 0.0f, 0.05f * W, 0.0f, 0.04666f * H, 1.0f, opaquewhite);
    addguitexture(resolutionright_quad, images.increasearrow, curtaintag, &read);
    place(resolutionright_quad, 0.0f, 0.05f * W, 0.0f, 0.04666f * H, 1.0f, opaquewhite);
    spareleft_quad = resolutionleft_quad;
    volumeleft_quad = spareleft_quad;
    spareright_quad = resolutionright_quad;
    volumeright_quad = spareright_quad;

    loadhelplines();

    panelbuttons(exitbutton_quads, images.titleexit, exitbuttons);
    panelbuttons(aboutbutton_quads, images.titleabout, aboutbuttons);
    panelbuttons(ingameexitbutton_quads, images.ingameexit, exitbuttons);
    panelbuttons(ingameaboutbutton_quads, images.ingameabout, aboutbuttons);

    loadaboutlines();
}
