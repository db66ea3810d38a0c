// Copyright (c) QuorinXDE developers.

#include <ModelData_Appearance.hxx>
#include <ModelData_AppearanceRepository.hxx>
#include <ModelData_Color.hxx>

#include <gtest/gtest.h>

#include <cfloat>

using namespace quorin;
using namespace quorin::internal;

namespace {

TEST (ModelData_Color, DefaultsAndIndexedAccess)
{
  ModelData_Color aColor;
  EXPECT_EQ (aColor, ModelData_Color (0.0f, 0.0f, 0.0f, 1.0f));
  aColor.SetValue (0, 0.25f);
  aColor.SetValue (3, 0.5f);
  aColor.SetValue (4, 9.0f);
  aColor.SetValue (-1, 9.0f);
  EXPECT_EQ (aColor, ModelData_Color (0.25f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ (aColor.Value (4), 0.0f);
  EXPECT_EQ (aColor.Value (-1), 0.0f);
  EXPECT_EQ (ModelData_Color (0.1f, 0.2f, 0.3f).A(), 1.0f);
}

TEST (ModelData_Appearance, ToColorOnlyWhenItHasOne)
{
  ModelData_Color      aColor (0.5f, 0.5f, 0.5f);
  ModelData_Appearance aColorless (ModelData_BaseObject::initialized);
  EXPECT_FALSE (aColorless.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (0.5f, 0.5f, 0.5f));

  aColorless.SetColor (ModelData_Color (0.0f, 1.0f, 0.0f, 0.5f));
  ASSERT_TRUE (aColorless.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (0.0f, 1.0f, 0.0f, 0.5f));
}

TEST (ModelData_AppearanceRepository, OneAppearancePerDistinctColor)
{
  ModelData_AppearanceRepository aRepository;
  const ModelData_Appearance&    aRed = aRepository.Insert (ModelData_Color (1.0f, 0.0f, 0.0f));
  EXPECT_EQ (&aRepository.Insert (ModelData_Color (1.0f, 0.0f, 0.0f)), &aRed);
  EXPECT_EQ (aRepository.Insert (ModelData_Color (1.0f, -0.0f, 0.0f)), aRed);
  EXPECT_NE (aRepository.Insert (ModelData_Color (1.0f, 0.0f, 0.0f, 0.5f)), aRed);
  EXPECT_NE (aRepository.Insert (ModelData_Color (1.0f, 0.0f, FLT_MIN)), aRed);
  EXPECT_EQ (aRepository.Size(), 3u);

  ModelData_Color aColor;
  ASSERT_TRUE (aRed.ToColor (aColor));
  EXPECT_EQ (aColor, ModelData_Color (1.0f, 0.0f, 0.0f));
}

TEST (ModelData_AppearanceRepository, StoresGivenAppearancesAndKeepsReferencesValid)
{
  ModelData_AppearanceRepository aRepository;
  const ModelData_Appearance     aBlue (ModelData_Color (0.0f, 0.0f, 1.0f));
  const ModelData_Appearance&    aStored = aRepository.Insert (aBlue);
  EXPECT_EQ (aStored, aBlue);

  const ModelData_Appearance anotherBlue (ModelData_Color (0.0f, 0.0f, 1.0f));
  EXPECT_EQ (aRepository.Insert (anotherBlue), aBlue);
  EXPECT_EQ (aRepository.Insert (ModelData_Color (0.0f, 0.0f, 1.0f)), aBlue);

  const ModelData_Appearance aColorless (ModelData_BaseObject::initialized);
  EXPECT_EQ (aRepository.Insert (aColorless), aColorless);
  EXPECT_EQ (aRepository.Insert (aColorless), aColorless);
  EXPECT_TRUE (aRepository.Insert (ModelData_Appearance()).IsNull());
  EXPECT_EQ (aRepository.Size(), 2u);

  for (int anI = 0; anI < 1000; ++anI)
  {
    aRepository.Insert (ModelData_Color (static_cast<float> (anI) / 1000.0f, 0.5f, 0.5f));
  }
  EXPECT_EQ (aStored, aBlue);
  EXPECT_EQ (&aRepository.Insert (aBlue), &aStored);
}

} // namespace
