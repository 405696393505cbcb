#pragma once

#include <cstring>
#include <pugixml.hpp>

// Element lookups by local name: the parts of a package may carry their
// namespace as default or under any prefix ("x:row").
namespace XlsxXml {

inline const char* localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

inline bool isElement(pugi::xml_node node, const char* local) {
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

inline pugi::xml_node childElement(pugi::xml_node parent, const char* local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (isElement(c, local)) return c;
    return {};
}

// The attribute whose local name is local, whatever its prefix ("r:id").
inline pugi::xml_attribute attributeByLocalName(pugi::xml_node node, const char* local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0) return a;
    return {};
}

inline void setAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(value);
}

// The prefix, colon included, that the element's own name carries.
inline std::string prefixOf(pugi::xml_node node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string(name, colon + 1) : std::string();
}

}  // namespace XlsxXml
