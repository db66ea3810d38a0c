// Copyright (c) QuorinXDE developers.

#ifndef ModelData_AppearanceRepository_HeaderFile
#define ModelData_AppearanceRepository_HeaderFile

#include <Base_Handle.hxx>
#include <ModelData_Appearance.hxx>
#include <ModelData_Color.hxx>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace quorin {
namespace internal {

//! Keeps one shared appearance per distinct colour, so that elements of the same colour
//! share one appearance. Colours are the same when their four floats are equal bit for bit,
//! except that -0 counts as 0. Appearances it gives out should not be recoloured. Not
//! thread-safe.
class QuorinCore_EXPORT ModelData_AppearanceRepository
{
public:
  ModelData_AppearanceRepository();

  //! The repository's appearance of the colour, created on first use. The reference stays
  //! valid for the life of the repository.
  const ModelData_Appearance& Insert (const ModelData_Color& theColor);

  //! The repository's appearance equivalent to the given one; the reference stays valid for
  //! the life of the repository.
  //! @param[in] theAppearance  with a colour: the repository's appearance of that colour,
  //!                           which becomes this very appearance if the colour is new;
  //!                           without a colour: this appearance, stored as it is;
  //!                           null: a null appearance
  const ModelData_Appearance& Insert (const ModelData_Appearance& theAppearance);

  //! Number of distinct appearances stored.
  size_t Size() const { return myByColor.size() + myColorless.size(); }

private:
  //! The colour's bit patterns, -0 written as 0.
  struct ColorKey
  {
    uint32_t myBits[4];

    explicit ColorKey (const ModelData_Color& theColor);

    bool operator== (const ColorKey& theOther) const;
  };

  struct ColorKeyHash
  {
    size_t operator() (const ColorKey& theKey) const;
  };

private:
  // Nodes of unordered maps never move, which keeps the given references valid.
  std::unordered_map<ColorKey, ModelData_Appearance, ColorKeyHash>       myByColor;
  std::unordered_map<Base_Handle, ModelData_Appearance, Base_HandleHash> myColorless;
  ModelData_Appearance                                                   myNull;
};

} // namespace internal
} // namespace quorin

#endif
