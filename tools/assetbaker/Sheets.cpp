// Packing frames into sheets, the sheet description files, the contact sheet and the sheet and
// animation lists of data/resConfig.txt.
#include "Baker.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace fs = std::filesystem;

// Looks a sheet up by path and creates it on first use. maxWidth counts only on the call that
// creates the sheet; a later call with the same path gets the existing sheet at its old width.
Sheet& Bake::sheet(const std::string& path, int maxWidth) {
    for (auto& s : sheets)
        if (s.path == path) return s;
    sheets.push_back(Sheet{path, maxWidth, {}});
    return sheets.back();
}

// Leaves the sheet width to the default, so a sheet that needs its own width must be created
// through sheet() before its first frame arrives.
void Bake::frame(const std::string& sheetPath, const std::string& name, Canvas pic) {
    sheet(sheetPath).frames.push_back(Frame{name, std::move(pic)});
}

// Searches sheets and frames in the order they were added, so if two frames share a name the
// earlier one wins. The pointer refers to the stored frame, not to a copy.
const Canvas* Bake::findFrame(const std::string& name) const {
    for (auto& s : sheets)
        for (auto& f : s.frames)
            if (f.name == name) return &f.pic;
    return nullptr;
}

namespace {
// Top left corner of a frame in the atlas, in pixels.
struct Place {
    int x, y;
};
// Gap around each frame and along the atlas border, so that smoothed sampling at a frame's edge
// does not pick up its neighbour.
constexpr int kPad = 2;

// Shelf packing, tallest first; returns the sheet height.
int pack(const Sheet& s, std::vector<Place>& places) {
    // Sorts indices instead of the frames, because places must stay in frame order for writeSheet.
    // The stable sort keeps frames of equal height in the order they were added, so the layout is
    // repeatable.
    std::vector<size_t> order(s.frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return s.frames[a].pic.height() > s.frames[b].pic.height();
    });
    places.assign(s.frames.size(), Place{0, 0});
    int x = kPad, y = kPad, shelf = 0;
    for (size_t i : order) {
        const Canvas& p = s.frames[i].pic;
        // A frame must be at most maxWidth - 2 * kPad wide to fit. With maxWidth 100 and frames
        // 40x30, 40x20 and 30x10, the first two land at (2,2) and (44,2); the third would need 86
        // + 30 + 2 = 118, so it opens a new shelf at (2,34), and the sheet is 34 + 10 + 2 = 46
        // high.
        if (x + p.width() + kPad > s.maxWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        places[i] = Place{x, y};
        x += p.width() + kPad;
        shelf = std::max(shelf, p.height());
    }
    // A sheet without frames still gets a height of 4, the two paddings.
    return y + shelf + kPad;
}

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

// A failed open leaves the stream in a failed state that the write keeps, so one test at the end
// covers both.
bool writeText(const std::string& file, const std::string& text) {
    std::ofstream o(file, std::ios::binary);
    o << text;
    return bool(o);
}
}  // namespace

// Writes the picture first and the description second, both from the same places, so coordinates
// and pixels agree.
bool writeSheet(const Sheet& s, const std::string& outRoot, std::string& error) {
    std::vector<Place> places;
    int h = pack(s, places);
    Canvas atlas(s.maxWidth, h);
    for (size_t i = 0; i < s.frames.size(); i++) atlas.draw(s.frames[i].pic, float(places[i].x), float(places[i].y));
    // The sheet's path starts with res/; outRoot is the folder that stands for res/.
    std::string rel = s.path.rfind("res/", 0) == 0 ? s.path.substr(4) : s.path;
    // The extension is appended to the string, so a dot within the sheet's name survives. The path
    // res/a/b under outRoot out becomes out/a/b.png and out/a/b.plist.
    fs::path png = fs::path(outRoot) / (rel + ".png"), plist = fs::path(outRoot) / (rel + ".plist");
    fs::create_directories(png.parent_path());
    if (!atlas.savePng(png.string())) {
        error = "cannot write " + png.string();
        return false;
    }
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    o << "  <key>texture</key><string>" << baseName(s.path) << ".png</string>\n";
    o << "  <key>frames</key><dict>\n";
    for (size_t i = 0; i < s.frames.size(); i++) {
        const Frame& f = s.frames[i];
        // The name goes into the XML as it stands, so it must not contain markup characters such
        // as & or <.
        o << "    <key>" << f.name << "</key><dict>";
        o << "<key>x</key><integer>" << places[i].x << "</integer>";
        o << "<key>y</key><integer>" << places[i].y << "</integer>";
        o << "<key>width</key><integer>" << f.pic.width() << "</integer>";
        o << "<key>height</key><integer>" << f.pic.height() << "</integer>";
        // Frames are packed untrimmed, hence the zero offsets and a source size equal to the frame
        // size.
        o << "<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>";
        o << "<key>sourceWidth</key><integer>" << f.pic.width() << "</integer>";
        o << "<key>sourceHeight</key><integer>" << f.pic.height() << "</integer>";
        o << "</dict>\n";
    }
    o << "  </dict>\n</dict></plist>\n";
    if (!writeText(plist.string(), o.str())) {
        error = "cannot write " + plist.string();
        return false;
    }
    return true;
}

bool writeContactSheet(const Bake& b, const std::string& file) {
    // Every frame of every sheet in a grid, scaled to fit its cell, with its name beneath.
    const int cell = 112, label = 16, cols = 16;
    // Frames first, then the picture files (by their file names), all in one grid.
    std::vector<const Frame*> all;
    for (auto& s : b.sheets)
        for (auto& f : s.frames) all.push_back(&f);
    // This vector must be complete before pointers into it are taken below, since growing it would
    // move its elements.
    std::vector<Frame> pictures;
    for (auto& p : b.pictures) pictures.push_back(Frame{fs::path(p.path).filename().string(), p.pic});
    // Taken before the pictures join the list: an index below this is a frame, the rest are
    // picture files.
    size_t frameCount = all.size();
    for (auto& p : pictures) all.push_back(&p);
    // Rounds up: 17 entries give (17 + 15) / 16 = 2 rows, and none give 0 rows, leaving just the
    // header.
    int rows = int((all.size() + cols - 1) / cols);
    int headerH = 40;
    Canvas sheet(cols * cell, headerH + rows * (cell + label));
    sheet.clear(rgb(0x2b2f3a));
    TextStyle title;
    title.pt = 20;
    title.top = title.bottom = rgb(0xffffff);
    drawText(sheet, "Orbflick: " + std::to_string(frameCount) + " frames, then " + std::to_string(pictures.size()) + " picture files",
             sheet.width() / 2.f, 20, title);
    TextStyle small;
    small.pt = 9;
    small.bold = false;
    small.top = small.bottom = rgb(0xdfe6f0);
    for (size_t i = 0; i < all.size(); i++) {
        int cx = int(i % cols) * cell, cy = headerH + int(i / cols) * (cell + label);
        // A checker board shows transparency.
        for (int y = 0; y < cell - 4; y++)
            for (int x = 0; x < cell - 4; x++)
                sheet.set(cx + 2 + x, cy + 2 + y, i >= frameCount ? (((x / 8 + y / 8) % 2) ? rgb(0x5c544a) : rgb(0x4d463d))
                                                                   : (((x / 8 + y / 8) % 2) ? rgb(0x4a4f5c) : rgb(0x3d414d)));
        const Canvas& p = all[i]->pic;
        // Shrinks but does not enlarge: a 208x104 picture gets 104 / 208 = 0.5, a 50x50 one stays
        // at 1.
        float s = std::min(1.0f, float(cell - 8) / float(std::max(p.width(), p.height())));
        sheet.draw(p, cx + (cell - p.width() * s) / 2.f, cy + (cell - p.height() * s) / 2.f, s);
        std::string name = all[i]->name;
        int pt = fitText(name, 9, cell - 4, false);
        // Set anew for each cell, so a size reduced for a long name does not carry over to the
        // next.
        small.pt = pt;
        drawText(sheet, name, cx + cell / 2.f, cy + cell + label / 2.f - 2, small);
    }
    fs::path out(file);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    return sheet.savePng(file);
}

bool writeResConfigLists(const Bake& b, const std::string& file, std::string& error) {
    // Keeps every other member of the file as it stands and replaces the sheet list, the
    // animation list and the two picture keys.
    rapidjson::Document doc;
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // An empty file skips the parser, which would reject it, and is treated like a missing
        // one.
        if (!text.empty() && doc.Parse(text.c_str()).HasParseError()) {
            error = file + " is not valid JSON; left unchanged";
            return false;
        }
    }
    // Covers a missing or empty file, and also replaces valid JSON whose root is not an object.
    if (!doc.IsObject()) doc.SetObject();
    auto& al = doc.GetAllocator();
    // Assigning or adding a RapidJSON value moves it, so v is taken by value and is spent
    // afterwards. An existing key keeps its position in the file; a new one goes to the end.
    auto put = [&](const char* key, rapidjson::Value v) {
        if (doc.HasMember(key))
            doc[key] = v;
        else
            doc.AddMember(rapidjson::Value(key, al), v, al);
    };
    put("splash", rapidjson::Value("res/bg/splash.jpg", al));
    put("ct", rapidjson::Value("res/bg/ct.png", al));
    rapidjson::Value plist(rapidjson::kArrayType);
    for (auto& s : b.sheets) {
        rapidjson::Value e(rapidjson::kObjectType);
        // Passing the allocator makes RapidJSON copy the text, which is needed because the joined
        // string dies at the end of the statement.
        e.AddMember("plist", rapidjson::Value((s.path + ".plist").c_str(), al), al);
        e.AddMember("image", rapidjson::Value((s.path + ".png").c_str(), al), al);
        plist.PushBack(e, al);
    }
    put("plist", std::move(plist));
    rapidjson::Value animis(rapidjson::kArrayType);
    for (auto& a : b.animations) {
        rapidjson::Value e(rapidjson::kObjectType);
        e.AddMember("name", rapidjson::Value(a.name.c_str(), al), al);
        e.AddMember("plist", rapidjson::Value((a.sheet + ".plist").c_str(), al), al);
        e.AddMember("image", rapidjson::Value((a.sheet + ".png").c_str(), al), al);
        rapidjson::Value el(rapidjson::kArrayType);
        for (auto& n : a.elements) el.PushBack(rapidjson::Value(n.c_str(), al), al);
        e.AddMember("elements", el, al);
        animis.PushBack(e, al);
    }
    put("animis", std::move(animis));
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 2);
    doc.Accept(w);
    fs::path out(file);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    if (!writeText(file, std::string(buf.GetString()) + "\n")) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}
