// The viewer page: the tree and the GLB come embedded in the page, so that it works from a
// file:// URL with nothing fetched.

import { indexElements, mapOccurrences, sharedIds } from "./occurrences.js";
import { parseGlb, SceneView } from "./scene.js";
import { TreePanel } from "./tree.js";

function embedded(theId) {
  return document.getElementById(theId).textContent;
}

function decodeBase64(theText) {
  const aBinary = atob(theText.replace(/\s+/g, ""));
  const aBytes = new Uint8Array(aBinary.length);
  for (let anIndex = 0; anIndex < aBinary.length; ++anIndex) {
    aBytes[anIndex] = aBinary.charCodeAt(anIndex);
  }
  return aBytes;
}

// What is shown: the elements hidden by their own toggle and the layers switched off; an
// object is drawn when none of the elements it shows is hidden either way.
class Visibility {
  constructor(theTree, theElements) {
    this.myElements = theElements;
    this.myHidden = new Set();
    theElements.forEach((theElement, theId) => {
      if (!theElement.visible) {
        this.myHidden.add(theId);
      }
    });
    this.myLayers = theTree.layers.map((theLayer) => theLayer.visible);
  }

  isShown(theId) {
    const anElement = this.myElements.get(theId);
    return !this.myHidden.has(theId) && anElement.layers.every((theLayer) => this.myLayers[theLayer] !== false);
  }
}

async function start() {
  const aTree = JSON.parse(embedded("quorinxde-tree"));
  const anElements = indexElements(aTree);
  const aGltf = await parseGlb(decodeBase64(embedded("quorinxde-glb")));
  const aView = new SceneView(document.getElementById("quorinxde-canvas"), aGltf);
  const anOccurrences = mapOccurrences(aTree, anElements, aGltf.parser.json);

  // The elements each drawn object shows, so that a toggle recomputes only visibility.
  const anObjects = new Map();
  anOccurrences.forEach((theNodes, theId) => theNodes.forEach((theNode) => {
    const anObject = aView.node(theNode);
    if (anObject !== undefined) {
      if (!anObjects.has(anObject)) {
        anObjects.set(anObject, []);
      }
      anObjects.get(anObject).push(theId);
    }
  }));
  const objectsOf = (theId) => (anOccurrences.get(theId) ?? []).map((theNode) => aView.node(theNode)).filter(Boolean);

  const aVisibility = new Visibility(aTree, anElements);
  const anUpdate = () => {
    anObjects.forEach((theIds, theObject) => { theObject.visible = theIds.every((theId) => aVisibility.isShown(theId)); });
    aView.render();
  };

  let aSelected = null;
  const aPanel = new TreePanel(document.getElementById("quorinxde-panel"), aTree, anElements, sharedIds(aTree), {
    select: (theId) => {
      aSelected = aSelected === theId ? null : theId;
      aPanel.select(aSelected);
      aView.highlight(aSelected === null ? [] : objectsOf(aSelected));
      document.body.dataset.selected = aSelected === null ? "" : String(aSelected);
    },
    hide: (theId, isHidden) => {
      if (isHidden) {
        aVisibility.myHidden.add(theId);
      } else {
        aVisibility.myHidden.delete(theId);
      }
      aPanel.showHidden(theId, isHidden);
      anUpdate();
    },
    showLayer: (theIndex, isVisible) => {
      aVisibility.myLayers[theIndex] = isVisible;
      anUpdate();
    },
  });
  aPanel.markAbsent((theId) => objectsOf(theId).length > 0);
  anUpdate();
  aView.fit();
  document.body.dataset.state = "ready";
}

start().catch((theError) => {
  document.body.dataset.state = "failed";
  const aMessage = document.getElementById("quorinxde-message");
  aMessage.textContent = `The model cannot be shown: ${theError && theError.message ? theError.message : theError}`;
  aMessage.hidden = false;
  console.error(theError);
});
