#include "engine/resources/Plist.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

struct PlistBuilder {
    static bool build(const tinyxml2::XMLElement* element, PlistValue& out, std::string& error) {
        const char* name = element->Name();
        const char* text = element->GetText();
        if (std::strcmp(name, "dict") == 0) {
            out.kind_ = PlistValue::Kind::Dict;
            for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                if (std::strcmp(child->Name(), "key") != 0) {
                    error = "expected <key> in <dict>, found <" + std::string(child->Name()) + ">";
                    return false;
                }
                const char* keyText = child->GetText();
                const tinyxml2::XMLElement* value = child->NextSiblingElement();
                if (!value) {
                    error = "key \"" + std::string(keyText ? keyText : "") + "\" has no value";
                    return false;
                }
                // Built in place: a sheet's dictionaries are read once, each key looked up once.
                auto [at, added] = out.dict_.try_emplace(keyText ? keyText : "");
                if (added) out.keyOrder_.push_back(at->first);
                else at->second = PlistValue();   // a repeated key: the last one counts
                if (!build(value, at->second, error)) return false;
                child = value;
            }
        } else if (std::strcmp(name, "array") == 0) {
            out.kind_ = PlistValue::Kind::Array;
            for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                PlistValue item;
                if (!build(child, item, error)) return false;
                out.array_.push_back(std::move(item));
            }
        } else if (std::strcmp(name, "string") == 0) {
            out.kind_ = PlistValue::Kind::String;
            out.text_ = text ? text : "";
        } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
            out.kind_ = name[0] == 'i' ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
            out.text_ = text ? text : "";
            char* end = nullptr;
            out.number_ = std::strtod(out.text_.c_str(), &end);
            if (out.text_.empty() || (end && *end != '\0')) {
                error = "bad number \"" + out.text_ + "\"";
                return false;
            }
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out.kind_ = PlistValue::Kind::Bool;
            out.number_ = name[0] == 't' ? 1 : 0;
        } else {
            error = "unknown element <" + std::string(name) + ">";
            return false;
        }
        return true;
    }
};

double PlistValue::number(double fallback) const {
    switch (kind_) {
        case Kind::Integer:
        case Kind::Real:
        case Kind::Bool:
            return number_;
        case Kind::String: {
            char* end = nullptr;
            double value = std::strtod(text_.c_str(), &end);
            return end != text_.c_str() ? value : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::boolean(bool fallback) const {
    if (kind_ == Kind::Bool || kind_ == Kind::Integer || kind_ == Kind::Real) return number_ != 0;
    if (kind_ == Kind::String) return text_ == "true" || text_ == "1";
    return fallback;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    static const PlistValue empty;
    auto found = dict_.find(key);
    return found == dict_.end() ? empty : found->second;
}

bool PlistValue::parse(const std::string& xml, PlistValue& out, std::string& error) {
    out = PlistValue();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr() ? doc.ErrorStr() : "malformed XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        error = "empty property list";
        return false;
    }
    return PlistBuilder::build(root, out, error);
}

bool PlistValue::load(const std::string& name, PlistValue& out) {
    std::string xml;
    if (!FileUtil::instance().readFile(name, xml)) return false;
    std::string error;
    if (!parse(xml, out, error)) {
        logLine("bad property list %s: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}
