// Save reviewer: before a presentation is saved it asks whether to go on
// (and says which slides still lack a title); the answer may stop the save.
// Whether to ask is a setting of the add-in, kept in its plug-in storage.
// After a save it reports how often the presentation was saved.

// The add-in's folder, for the pages it opens as dialogs. Pages have no
// location object here, so it is read from this script's own address.
var addinFolder = (function () {
  var match = /(file:\/\/\/?|\/)[^\s()]*\//.exec(new Error().stack || '');
  return match ? match[0].replace(/^file:\/\//, '') : '';
})();

function askBeforeSave() {
  return PluginStorage.getItem('askBeforeSave') !== 'no';
}

// Slides of |presentation| whose title is missing or empty.
function slidesWithoutTitle(presentation) {
  var missing = [];
  var slides = presentation.Slides;
  for (var index = 1; ; index++) {
    var slide = slides.Item(index);
    if (!slide) break;
    var shapes = slide.Shapes;
    if (!shapes.HasTitle || !shapes.Title.TextFrame.TextRange.Text) missing.push(index);
  }
  return missing;
}

function onBeforeSave(presentation) {
  if (!askBeforeSave()) {
    console.log('review: saving ' + presentation.Name + ' without asking');
    return;
  }
  var missing = slidesWithoutTitle(presentation);
  var question = 'Save "' + presentation.Name + '"?';
  if (missing.length) question += ' Slide(s) ' + missing.join(', ') + ' have no title.';
  var answer = confirm(question);
  ApiEvent.Cancel = !answer;
  console.log('review: ' + (answer ? 'save allowed' : 'save stopped'));
}

function onSave(presentation) {
  var saves = Number(PluginStorage.getItem('saves') || 0) + 1;
  PluginStorage.setItem('saves', String(saves));
  alert('"' + presentation.Name + '" was saved (' + saves + ' time(s) in this session).');
}

function onNewPresentation(presentation) {
  console.log('review: new presentation ' + presentation.Name);
}

function onWindowActivate(presentation, window) {
  console.log('review: the window of ' + presentation.Name + ' is active');
}

function startListening() {
  if (PluginStorage.getItem('askBeforeSave') == null) PluginStorage.setItem('askBeforeSave', 'yes');
  ApiEvent.AddApiEventListener('PresentationBeforeSave', onBeforeSave);
  ApiEvent.AddApiEventListener('PresentationSave', onSave);
  ApiEvent.AddApiEventListener('NewPresentation', onNewPresentation);
  ApiEvent.AddApiEventListener('WindowActivate', onWindowActivate);
  console.log('review: listening; ask before saving: ' + (askBeforeSave() ? 'yes' : 'no'));
}

// Ribbon callbacks answer with a text or a boolean, as the ribbon expects.
function onRibbonLoad(controlId) {
  return true;
}

function getAskLabel(controlId) {
  return askBeforeSave() ? 'Ask before saving: on' : 'Ask before saving: off';
}

function onToggleAsk(controlId) {
  PluginStorage.setItem('askBeforeSave', askBeforeSave() ? 'no' : 'yes');
  console.log('review: ask before saving: ' + (askBeforeSave() ? 'yes' : 'no'));
  window.UpdateRibbon(controlId);
  return true;
}

function onSaveNow(controlId) {
  PresApplication().ActivePresentation.Save();
  return true;
}

function onShowSummary(controlId) {
  window.ShowDialog(addinFolder + 'summary.html', 'Summary', 360, 200, false);
  return true;
}

// Object-model access needs a script run of the host: the listeners are
// registered in one once the page has loaded.
window.addEventListener('load', function () {
  window.ExecFunc('startListening()');
});
