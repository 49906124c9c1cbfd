-- The kind of a personnel decision is kept as its text ("Somaj tehnic", "Suspendare",
-- "Incetare" or what the clerk types). A number already stored becomes the text of its place
-- in that list; any other number keeps its digits as text.

alter table :schema.personal_decizii
    alter column tip type varchar(50)
    using (case tip when 0 then 'Somaj tehnic' when 1 then 'Suspendare' when 2 then 'Incetare' else tip::text end);
