/*
 * Turns object records from the quest image into loaded scene objects. Create chooses the maker by
 * the record: an empty custom-type name sends the type code to the built-in switch, and any other
 * name is looked up only among the creators registered under it. The object made then loads itself
 * from the same record. Custom creators live in one process-wide map reached through a function.
 */
#include "quest/ObjectFactory.h"

#include "core/Log.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/QuestRecords.h"
#include "quest/VideoObject.h"

namespace qe
{

std::map<std::string, CObjectFactory::Creator>& CObjectFactory::CustomTypes()
{
    // A function-local static is built on first use, so registrations made while other files run
    // their static initialization find the map ready.
    static std::map<std::string, Creator> types;
    return types;
}

void CObjectFactory::RegisterCustomType(const char* name, Creator creator)
{
    CustomTypes()[name] = creator;
}

std::unique_ptr<CSceneObject> CObjectFactory::CreateBuiltIn(uint16_t recordType, CScene* scene)
{
    switch (recordType)
    {
    case kRecordImage:
        return std::make_unique<CImageObject>(scene);
    case kRecordArea:
        return std::make_unique<CAreaObject>(scene);
    case kRecordGroup:
        return std::make_unique<CGroupObject>(scene);
    case kRecordClip:
        return std::make_unique<CClipObject>(scene);
    case kRecordVideo:
        return std::make_unique<CVideoObject>(scene);
    default:
        return nullptr;
    }
}

std::unique_ptr<CSceneObject> CObjectFactory::Create(const SObjectRecord& record, CScene* scene)
{
    std::unique_ptr<CSceneObject> object;
    if (record.m_CType.IsEmpty())
        object = CreateBuiltIn(record.m_Type, scene);
    else
    {
        // The type code is not consulted for a custom type, so an unregistered name gives null
        // even when its code is a built-in one.
        const auto found = CustomTypes().find(record.m_CType.CStr());
        if (found != CustomTypes().end())
            object = found->second(scene);
    }
    if (!object)
    {
        mv::core::CLog::Instance().Write("quest", 2, "no scene object made for '%s' (type %u, ctype '%s')",
                                         record.m_Id.CStr(), record.m_Type, record.m_CType.CStr());
        return nullptr;
    }
    object->Load(record);
    return object;
}

} // namespace qe
