// Copyright (c) QuorinXDE developers.

#include <impl/ModelData_AppearanceRepository.hxx>

#include <cstring>

namespace quorin {
namespace internal {

namespace {

//! The value stored under the key, storing the given one first when there is none; looking
//! up first spares the node allocation that emplace() makes even for a present key.
template <typename Map>
const ModelData_Appearance& FindOrAdd (Map&                          theMap,
                                       const typename Map::key_type& theKey,
                                       const ModelData_Appearance&   theAppearance)
{
  auto anIter = theMap.find (theKey);
  if (anIter == theMap.end())
  {
    anIter = theMap.emplace (theKey, theAppearance).first;
  }
  return anIter->second;
}

} // namespace

ModelData_AppearanceRepository::ColorKey::ColorKey (const ModelData_Color& theColor)
{
  for (int anI = 0; anI < 4; ++anI)
  {
    // Adding +0 turns -0 into +0 and leaves every other value as it is.
    const float aValue = theColor.Value (anI) + 0.0f;
    std::memcpy (&myBits[anI], &aValue, sizeof (aValue));
  }
}

bool ModelData_AppearanceRepository::ColorKey::operator== (const ColorKey& theOther) const
{
  return std::memcmp (myBits, theOther.myBits, sizeof (myBits)) == 0;
}

size_t ModelData_AppearanceRepository::ColorKeyHash::operator() (const ColorKey& theKey) const
{
  uint64_t aHash = 14695981039346656037ull;
  for (uint32_t aBits : theKey.myBits)
  {
    aHash = (aHash ^ aBits) * 1099511628211ull;
  }
  return static_cast<size_t> (aHash);
}

ModelData_AppearanceRepository::ModelData_AppearanceRepository() = default;

const ModelData_Appearance& ModelData_AppearanceRepository::Insert (const ModelData_Color& theColor)
{
  const ColorKey aKey (theColor);
  auto           anIter = myByColor.find (aKey);
  if (anIter == myByColor.end())
  {
    anIter = myByColor.emplace (aKey, ModelData_Appearance (theColor)).first;
  }
  return anIter->second;
}

const ModelData_Appearance& ModelData_AppearanceRepository::Insert (const ModelData_Appearance& theAppearance)
{
  if (theAppearance.IsNull())
  {
    return myNull;
  }
  ModelData_Color aColor;
  if (!theAppearance.ToColor (aColor))
  {
    return FindOrAdd (myColorless, theAppearance.BaseHandle(), theAppearance);
  }
  return FindOrAdd (myByColor, ColorKey (aColor), theAppearance);
}

} // namespace internal
} // namespace quorin
