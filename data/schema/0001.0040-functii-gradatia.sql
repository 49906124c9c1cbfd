-- functii: the grade of a job function (gradatia), printed on the employee's record card.
alter table :schema.functii add column gradatia integer;
