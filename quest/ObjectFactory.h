#pragma once

#include <map>
#include <memory>
#include <string>

namespace qe
{

class CScene;
class CSceneObject;
struct SObjectRecord;

// Makes scene objects from object records: the built-in class of the record's type, or, for a
// record naming a custom type, what that type's registered creator makes.
class CObjectFactory
{
public:
    using Creator = std::unique_ptr<CSceneObject> (*)(CScene* scene);

    // The object loaded from the record, or null (with a log line) for a record that names an
    // unregistered custom type.
    static std::unique_ptr<CSceneObject> Create(const SObjectRecord& record, CScene* scene);
    static void RegisterCustomType(const char* name, Creator creator);

private:
    static std::map<std::string, Creator>& CustomTypes();
    static std::unique_ptr<CSceneObject> CreateBuiltIn(uint16_t recordType, CScene* scene);
};

} // namespace qe
