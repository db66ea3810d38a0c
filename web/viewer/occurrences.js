// Which glTF nodes show each element of the tree: the mesh output writes one node per
// occurrence of a root or an instance, and an instance's node shows the element it refers
// to as well.

// Calls theVisit for every element of the tree written in full, before its instances or its
// reference, each once; uses ({ref: n}) are given to theUse. A stack of its own, not the
// call stack, holds the path, however deep the assemblies nest.
function walk(theTree, theVisit, theUse) {
  const aPending = [...theTree.roots].reverse();
  while (aPending.length > 0) {
    const anElement = aPending.pop();
    if (anElement === null) {
      continue;
    }
    if (anElement.ref !== undefined) {
      theUse(anElement);
      continue;
    }
    theVisit(anElement);
    if (anElement.kind === "assembly") {
      for (let anIndex = anElement.instances.length - 1; anIndex >= 0; --anIndex) {
        aPending.push(anElement.instances[anIndex]);
      }
    } else if (anElement.kind === "instance") {
      aPending.push(anElement.reference);
    }
  }
}

// Every element of the tree by its id; a later use ({ref: n}) resolves through it.
export function indexElements(theTree) {
  const anElements = new Map();
  walk(theTree, (theElement) => anElements.set(theElement.id, theElement), () => {});
  return anElements;
}

// The ids of the elements used more than once, which the tree numbers.
export function sharedIds(theTree) {
  const aShared = new Set();
  walk(theTree, () => {}, (theUse) => aShared.add(theUse.ref));
  return aShared;
}

function resolve(theElements, theElement) {
  return theElement !== null && theElement.ref !== undefined ? theElements.get(theElement.ref) : theElement;
}

// The element a use shows through its instances: an instance's reference, resolved.
function shown(theElements, theUse) {
  let anElement = resolve(theElements, theUse);
  while (anElement && anElement.kind === "instance") {
    anElement = resolve(theElements, anElement.reference);
  }
  return anElement;
}

// The ids of the elements an occurrence shows: the use (a root or an instance) and what it
// refers to.
function elementsOf(theElements, theUse) {
  const anIds = [];
  let anElement = theUse === undefined ? null : resolve(theElements, theUse);
  while (anElement) {
    anIds.push(anElement.id);
    anElement = anElement.kind === "instance" ? resolve(theElements, anElement.reference) : null;
  }
  return anIds;
}

// A map from element id to the glTF node indices where it shows, and how many nodes match
// no element. The mesh output gives each node, in its extras, its index among the roots or
// among its assembly's instances: the scene is walked from its roots down, each node's use
// found in the assembly its parent shows, so that a node costs the same however deep it is.
// Hidden elements have no node.
export function mapOccurrences(theTree, theElements, theJson) {
  const anOccurrences = new Map();
  const aNodes = theJson.nodes ?? [];
  const aScene = (theJson.scenes ?? [])[theJson.scene ?? 0];
  const indexOf = (theNode) => {
    const anIndex = aNodes[theNode] && aNodes[theNode].extras && aNodes[theNode].extras.index;
    return Number.isInteger(anIndex) ? anIndex : -1;
  };
  const aPending = [];
  for (const aRoot of aScene ? aScene.nodes ?? [] : []) {
    aPending.push([aRoot, theTree.roots[indexOf(aRoot)]]);
  }
  let aMatched = 0;
  while (aPending.length > 0) {
    const [aNode, aUse] = aPending.pop();
    const anIds = elementsOf(theElements, aUse);
    aMatched += anIds.length > 0 ? 1 : 0;
    for (const anId of anIds) {
      if (!anOccurrences.has(anId)) {
        anOccurrences.set(anId, []);
      }
      anOccurrences.get(anId).push(aNode);
    }
    const anAssembly = aUse === undefined ? undefined : shown(theElements, aUse);
    for (const aChild of (aNodes[aNode] && aNodes[aNode].children) || []) {
      const aChildUse = anAssembly && anAssembly.kind === "assembly" ? anAssembly.instances[indexOf(aChild)] : undefined;
      aPending.push([aChild, aChildUse]);
    }
  }
  for (const theIndices of anOccurrences.values()) {
    theIndices.sort((theFirst, theSecond) => theFirst - theSecond);
  }
  return { occurrences: anOccurrences, unmatched: aNodes.length - aMatched };
}
